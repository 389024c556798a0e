// The dialog manager's key decisions: one row per key, focused control, enabled state, default
// button and modifiers.
#include "dlgkeys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#if !defined(_WIN32)
using namespace ResStyle;  // on Windows the style names are the system's macros
#endif

// A failed decision prints the action by name.
void PrintTo(DlgKeyAction action, std::ostream* pOut)
{
    static const char* const kNames[] = {"None",  "Swallow", "Focus",      "Press",
                                         "Click", "Command", "SysCommand", "Menu"};
    const auto n = static_cast<std::size_t>(action);
    *pOut << (n < std::size(kNames) ? kNames[n] : "DlgKeyAction(" + std::to_string(n) + ")");
}

namespace {

// The key of a row as a user presses it: "Shift+Tab", "Alt+F4", "B".
std::string KeyName(UINT vk, bool bShift, bool bAlt)
{
    std::string str = bAlt ? "Alt+" : "";
    if (bShift)
        str += "Shift+";
    switch (vk) {
    case VK_TAB:
        return str + "Tab";
    case VK_RETURN:
        return str + "Enter";
    case VK_ESCAPE:
        return str + "Esc";
    case VK_SPACE:
        return str + "Space";
    case VK_F1:
        return str + "F1";
    case VK_F4:
        return str + "F4";
    case VK_F10:
        return str + "F10";
    case VK_APPS:
        return str + "Menu";
    case VK_LEFT:
        return str + "Left";
    case VK_UP:
        return str + "Up";
    case VK_RIGHT:
        return str + "Right";
    case VK_DOWN:
        return str + "Down";
    default:
        break;
    }
    if (vk >= 'A' && vk <= 'Z')
        return str + static_cast<char>(vk);
    return str + "key " + std::to_string(vk);
}

// A dialog of every kind the keys tell apart, in template (tab) order.
enum : int { START, BOX, CAPTIONED_BOX, BET, TEXT, OK, NO_FOCUS = -1, NONE_DISABLED = -1 };

std::vector<CDlgKeyControl> Dialog(int nDisabled, bool bDefault)
{
    std::vector<CDlgKeyControl> controls = {
        {10, CtrlKind::PushButton, true, true, false, MnemonicOf("&Start")},
        {11, CtrlKind::CheckBox, true, true, false, MnemonicOf("")},
        {12, CtrlKind::CheckBox, true, true, false, MnemonicOf("&Keep")},
        {13, CtrlKind::PushButton, true, true, false, MnemonicOf("&Bet")},
        {14, CtrlKind::Text, false, true, false, MnemonicOf("&Total")},
        {15, CtrlKind::PushButton, true, true, bDefault, MnemonicOf("&OK")},
    };
    if (nDisabled >= 0)
        controls[static_cast<std::size_t>(nDisabled)].m_bEnabled = false;
    return controls;
}

struct CKeyRow {
    const char* m_pszName;
    int m_nFocus;
    int m_nDisabled;
    bool m_bDefault;
    UINT m_vk;
    bool m_bShift;
    bool m_bAlt;
    DlgKeyAction m_action;
    int m_nIndex;      // Focus, Press, Click, Swallow: the control
    UINT m_nCommand;   // Command, SysCommand: the id sent
    int m_nLook = -1;  // the push button that shows the default look, -1 for none
};

void PrintTo(const CKeyRow& row, std::ostream* pOut)
{
    *pOut << row.m_pszName;
}

using A = DlgKeyAction;
constexpr UINT kIDOK = static_cast<UINT>(IDOK);
constexpr UINT kIDCANCEL = static_cast<UINT>(IDCANCEL);

// clang-format off
const CKeyRow kRows[] = {
    // name                               focus     disabled       default vk         shift  alt    action       index     command
    {"TabGoesToTheNextStop",              START,    NONE_DISABLED, false, VK_TAB,     false, false, A::Focus,    BOX,      0},
    {"TabSkipsADisabledStop",             CAPTIONED_BOX, BET,      false, VK_TAB,     false, false, A::Focus,    OK,       0},
    {"TabWrapsToTheFirstStop",            OK,       NONE_DISABLED, false, VK_TAB,     false, false, A::Focus,    START,    0},
    {"TabWithoutFocusTakesTheFirstStop",  NO_FOCUS, NONE_DISABLED, false, VK_TAB,     false, false, A::Focus,    START,    0},
    {"TabLeavesTheDisabledFocusedButton", BET,      BET,           false, VK_TAB,     false, false, A::Focus,    OK,       0},
    {"ShiftTabGoesBack",                  BOX,      NONE_DISABLED, false, VK_TAB,     true,  false, A::Focus,    START,    0},
    {"ShiftTabWrapsToTheLastStop",        START,    NONE_DISABLED, false, VK_TAB,     true,  false, A::Focus,    OK,       0},
    {"ShiftTabWithoutFocusTakesTheLast",  NO_FOCUS, NONE_DISABLED, false, VK_TAB,     true,  false, A::Focus,    OK,       0},
    {"ShiftTabWithoutFocusSkipsDisabled", NO_FOCUS, OK,            false, VK_TAB,     true,  false, A::Focus,    BET,      0},
    {"AltTabIsNotTheDialogs",             START,    NONE_DISABLED, false, VK_TAB,     false, true,  A::None,     -1,       0},
    {"EnterClicksTheFocusedButton",       START,    NONE_DISABLED, true,  VK_RETURN,  false, false, A::Click,    START,    0,         START},
    // The system's dialog manager clicks the focused button on Enter only while it shows the
    // default look, which a click of the mouse or a mnemonic does not give it.
    {"EnterOnAButtonWithoutTheLookSendsTheDefault", START, NONE_DISABLED, true, VK_RETURN, false, false, A::Command, -1,     15,        OK},
    {"EnterOnAButtonWithoutTheLookSendsOk", BET,    NONE_DISABLED, false, VK_RETURN,  false, false, A::Command,  -1,       kIDOK},
    {"EnterOnADisabledButtonIsSwallowed", BET,      BET,           true,  VK_RETURN,  false, false, A::Swallow,  BET,      0,         BET},
    {"EnterOnABoxSendsTheDefaultId",      BOX,      NONE_DISABLED, true,  VK_RETURN,  false, false, A::Command,  -1,       15,        OK},
    {"EnterOnABoxWhileTheDefaultIsOffDoesNothing", BOX, OK,        true,  VK_RETURN,  false, false, A::Swallow,  OK,       0,         OK},
    {"EnterWithoutFocusWhileTheDefaultIsOffDoesNothing", NO_FOCUS, OK, true, VK_RETURN, false, false, A::Swallow, OK,      0,         OK},
    {"EnterOnABoxWithoutDefaultSendsOk",  BOX,      NONE_DISABLED, false, VK_RETURN,  false, false, A::Command,  -1,       kIDOK},
    {"EnterWithoutFocusSendsTheDefault",  NO_FOCUS, NONE_DISABLED, true,  VK_RETURN,  false, false, A::Command,  -1,       15},
    {"EnterOnTheDisabledBoxSendsOk",      BOX,      BOX,           false, VK_RETURN,  false, false, A::Command,  -1,       kIDOK},
    {"EscCancels",                        BOX,      NONE_DISABLED, true,  VK_ESCAPE,  false, false, A::Command,  -1,       kIDCANCEL},
    {"EscWithoutFocusCancels",            NO_FOCUS, NONE_DISABLED, false, VK_ESCAPE,  false, false, A::Command,  -1,       kIDCANCEL},
    {"F1AsksForHelp",                     START,    NONE_DISABLED, false, VK_F1,      false, false, A::Command,  -1,       ID_HELP},
    {"AltF4Closes",                       START,    NONE_DISABLED, false, VK_F4,      false, true,  A::SysCommand, -1,     SC_CLOSE},
    {"F4AloneIsNotTheDialogs",            START,    NONE_DISABLED, false, VK_F4,      false, false, A::None,     -1,       0},
    {"SpacePressesTheFocusedButton",       START,    NONE_DISABLED, false, VK_SPACE,   false, false, A::Press,    START,    0},
    {"SpacePressesTheFocusedBox",          BOX,      NONE_DISABLED, false, VK_SPACE,   false, false, A::Press,    BOX,      0},
    {"SpaceOnADisabledButtonIsNotTaken",  BET,      BET,           false, VK_SPACE,   false, false, A::None,     -1,       0},
    {"SpaceWithoutFocusIsNotTaken",       NO_FOCUS, NONE_DISABLED, false, VK_SPACE,   false, false, A::None,     -1,       0},
    {"MnemonicClicksItsButton",           BOX,      NONE_DISABLED, false, 'B',        false, false, A::Click,    BET,      0},
    {"AltMnemonicClicksItsButton",        BOX,      NONE_DISABLED, false, 'B',        false, true,  A::Click,    BET,      0},
    {"ShiftMnemonicClicksItsButton",      NO_FOCUS, NONE_DISABLED, false, 'S',        true,  false, A::Click,    START,    0},
    {"MnemonicOfADisabledButtonIsNotTaken", START,  BET,           false, 'B',        false, false, A::None,     -1,       0},
    {"MnemonicClicksItsBox",              START,    NONE_DISABLED, false, 'K',        false, false, A::Click,    CAPTIONED_BOX, 0},
    {"AltMnemonicClicksItsBox",           BET,      NONE_DISABLED, false, 'K',        false, true,  A::Click,    CAPTIONED_BOX, 0},
    {"MnemonicOfADisabledBoxIsNotTaken",  START,    CAPTIONED_BOX, false, 'K',        false, true,  A::None,     -1,       0},
    {"MnemonicOfATextSendsTheFocusOn",    START,    NONE_DISABLED, false, 'T',        false, true,  A::Focus,    OK,       0},
    {"MnemonicOfATextSkipsADisabledStop", START,    OK,            false, 'T',        false, false, A::Focus,    START,    0},
    {"LetterWithoutMnemonicIsNotTaken",   START,    NONE_DISABLED, false, 'Z',        false, true,  A::None,     -1,       0},
    // The arrows walk the buttons and boxes that are on, never a text, wrapping at both ends.
    {"RightGoesToTheNextButtonOrBox",     START,    NONE_DISABLED, false, VK_RIGHT,   false, false, A::Focus,    BOX,      0},
    {"DownGoesToTheNextButtonOrBox",      BOX,      NONE_DISABLED, false, VK_DOWN,    false, false, A::Focus,    CAPTIONED_BOX, 0},
    {"LeftGoesBack",                      BET,      NONE_DISABLED, false, VK_LEFT,    false, false, A::Focus,    CAPTIONED_BOX, 0},
    {"UpGoesBack",                        BOX,      NONE_DISABLED, false, VK_UP,      false, false, A::Focus,    START,    0},
    {"RightSkipsTheText",                 BET,      NONE_DISABLED, false, VK_RIGHT,   false, false, A::Focus,    OK,       0},
    {"LeftSkipsTheText",                  OK,       NONE_DISABLED, false, VK_LEFT,    false, false, A::Focus,    BET,      0},
    {"RightWrapsToTheFirst",              OK,       NONE_DISABLED, false, VK_RIGHT,   false, false, A::Focus,    START,    0},
    {"LeftWrapsToTheLast",                START,    NONE_DISABLED, false, VK_LEFT,    false, false, A::Focus,    OK,       0},
    {"RightSkipsADisabledButton",         CAPTIONED_BOX, BET,      false, VK_RIGHT,   false, false, A::Focus,    OK,       0},
    {"UpLeavesTheDisabledFocusedButton",  BET,      BET,           false, VK_UP,      false, false, A::Focus,    CAPTIONED_BOX, 0},
    {"DownWithoutFocusTakesTheFirst",     NO_FOCUS, NONE_DISABLED, false, VK_DOWN,    false, false, A::Focus,    START,    0},
    {"UpWithoutFocusTakesTheLast",        NO_FOCUS, NONE_DISABLED, false, VK_UP,      false, false, A::Focus,    OK,       0},
    {"MenuKeyOpensTheMenuAtTheFocus",     BOX,      NONE_DISABLED, false, VK_APPS,    false, false, A::Menu,     BOX,      0},
    {"ShiftF10OpensTheMenu",              NO_FOCUS, NONE_DISABLED, false, VK_F10,     true,  false, A::Menu,     NO_FOCUS, 0},
    {"F10AloneIsNotTheDialogs",           START,    NONE_DISABLED, false, VK_F10,     false, false, A::None,     -1,       0},
    {"AltShiftF10IsNotTheDialogs",        START,    NONE_DISABLED, false, VK_F10,     true,  true,  A::None,     -1,       0},
    {"AltArrowIsNotTheDialogs",           START,    NONE_DISABLED, false, VK_RIGHT,   false, true,  A::None,     -1,       0},
};
// clang-format on

class CDialogKeyTest : public testing::TestWithParam<CKeyRow> {};

TEST_P(CDialogKeyTest, DecidesAsTheDialogManagerDoes)
{
    const CKeyRow& row = GetParam();
    std::vector<CDlgKeyControl> controls = Dialog(row.m_nDisabled, row.m_bDefault);
    if (row.m_nLook >= 0)
        controls[static_cast<std::size_t>(row.m_nLook)].m_bDefaultLook = true;
    const CDlgKeyResult r =
        DecideDialogKey(controls, row.m_nFocus, row.m_vk, row.m_bShift, row.m_bAlt);
    SCOPED_TRACE("key " + KeyName(row.m_vk, row.m_bShift, row.m_bAlt));
    EXPECT_EQ(r.m_action, row.m_action);
    if (row.m_action == A::Focus || row.m_action == A::Press || row.m_action == A::Click ||
        row.m_action == A::Swallow || row.m_action == A::Menu) {
        EXPECT_EQ(r.m_nIndex, row.m_nIndex);
    }
    if (row.m_action == A::Command || row.m_action == A::SysCommand) {
        EXPECT_EQ(r.m_nCommand, row.m_nCommand);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, CDialogKeyTest, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.m_pszName); });

TEST(DialogKeys, FirstTabStopIsTheFirstEnabledOne)
{
    EXPECT_EQ(FirstTabStop(Dialog(NONE_DISABLED, false)), START);
    EXPECT_EQ(FirstTabStop(Dialog(START, false)), BOX);
    std::vector<CDlgKeyControl> none = Dialog(NONE_DISABLED, false);
    for (CDlgKeyControl& c : none)
        c.m_bEnabled = false;
    EXPECT_EQ(FirstTabStop(none), -1);
}

TEST(DialogKeys, ArrowsStayWhereNothingElseShowsTheFocus)
{
    std::vector<CDlgKeyControl> controls = Dialog(NONE_DISABLED, false);
    for (CDlgKeyControl& c : controls)
        c.m_bEnabled = c.m_nID == 10 || c.m_nID == 14;  // Start and the text alone are on
    const CDlgKeyResult alone = DecideDialogKey(controls, START, VK_RIGHT, false, false);
    EXPECT_EQ(alone.m_action, A::Focus);
    EXPECT_EQ(alone.m_nIndex, START);
    controls[START].m_bEnabled = false;
    const CDlgKeyResult none = DecideDialogKey(controls, NO_FOCUS, VK_LEFT, false, false);
    EXPECT_EQ(none.m_action, A::Swallow);
}

TEST(DialogKeys, TextsWithoutPrefixHaveNoMnemonic)
{
    const CResControl text{-1, CtrlKind::Text, "&Total", 0, 0, 0, 0, 10, 10};
    const CResControl plain{-1, CtrlKind::Text, "&Total", 0, SS_NOPREFIX, 0, 0, 10, 10};
    EXPECT_EQ(KeyControlOf(text, true, text.m_pszText).m_chMnemonic, 'T');
    EXPECT_EQ(KeyControlOf(plain, true, plain.m_pszText).m_chMnemonic, 0);
}

TEST(DialogKeys, MnemonicIsTheUpperCaseLetterAfterASingleAmpersand)
{
    const struct {
        const char* m_pszCaption;
        char m_chMnemonic;
    } kCaptions[] = {{"&Start", 'S'}, {"Change&card", 'C'}, {"R&&D", 0}, {"R&&&D", 'D'},
                     {"", 0},         {nullptr, 0},         {"End&", 0}};
    for (const auto& c : kCaptions)
        EXPECT_EQ(MnemonicOf(c.m_pszCaption), c.m_chMnemonic)
            << (c.m_pszCaption ? c.m_pszCaption : "null");
}

}  // namespace
