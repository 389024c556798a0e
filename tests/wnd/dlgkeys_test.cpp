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
    // Indexed by the action's value, so the names have to follow the order of the enumerators; one
    // inserted in the middle needs its name at the same place here.
    static const char* const kNames[] = {"None",  "Swallow", "Focus",      "Press",
                                         "Click", "Command", "SysCommand", "Menu"};
    // A value past the table prints as its number instead of reading beyond the array.
    const auto n = static_cast<std::size_t>(action);
    *pOut << (n < std::size(kNames) ? kNames[n] : "DlgKeyAction(" + std::to_string(n) + ")");
}

namespace {

// The key of a row as a user presses it: "Shift+Tab", "Alt+F4", "B".
std::string KeyName(UINT vk, bool bShift, bool bAlt)
{
    // Alt is put before Shift whatever the order of pressing, so both with F10 read
    // "Alt+Shift+F10".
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
    // The virtual key codes of the letters equal their upper-case ASCII codes, so 'B' prints as
    // itself. That is also why the rows can give a letter as their key.
    if (vk >= 'A' && vk <= 'Z')
        return str + static_cast<char>(vk);
    // A key without a name here still shows up in the trace, by its decimal code.
    return str + "key " + std::to_string(vk);
}

// A dialog of every kind the keys tell apart, in template (tab) order.
constexpr int kStart = 0, kBox = 1, kCaptionedBox = 2, kBet = 3, kText = 4, kOk = 5;
// Both are -1 but fill different columns: the first is passed on to DecideDialogKey as the focus,
// the second makes Dialog leave every control enabled.
constexpr int kNoFocus = -1, kNoneDisabled = -1;

// Builds the six controls afresh for each call, so a test may change its copy. Their order has to
// match the index constants above, kStart to kOk, because the rows name controls by index; the ids
// 10 to 15 differ from the indexes on purpose of telling the two apart in a result. bDefault makes
// the last button the default one.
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
    // A negative index means that nothing is turned off, and it must not reach the cast, which
    // would make a huge index of it.
    if (nDisabled >= 0)
        controls[static_cast<std::size_t>(nDisabled)].m_bEnabled = false;
    return controls;
}

// One key decision: the state of the dialog, the key with its modifiers, and the expected action
// with the one value that belongs to it. Values are given by position, and a row may stop before
// the last field.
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
    // Rows that leave this out take -1 and no button gets the look. It is kept apart from
    // m_bDefault, since the button that shows the look need not be the one marked as default.
    int m_nLook = -1;  // the push button that shows the default look, -1 for none
};

// Has to stay beside CKeyRow in this namespace for googletest to find it; the overload for
// DlgKeyAction stands outside, where that type is declared.
void PrintTo(const CKeyRow& row, std::ostream* pOut)
{
    *pOut << row.m_pszName;
}

using A = DlgKeyAction;
// Unsigned like m_nCommand, so the table and the comparison need no casts of their own.
constexpr UINT kIDOK = static_cast<UINT>(IDOK);
constexpr UINT kIDCANCEL = static_cast<UINT>(IDCANCEL);

// clang-format off
const CKeyRow kRows[] = {
    // name                               focus     disabled       default vk         shift  alt    action       index     command
    {"TabGoesToTheNextStop",              kStart,    kNoneDisabled, false, VK_TAB,     false, false, A::Focus,    kBox,      0},
    {"TabSkipsADisabledStop",             kCaptionedBox, kBet,      false, VK_TAB,     false, false, A::Focus,    kOk,       0},
    {"TabWrapsToTheFirstStop",            kOk,       kNoneDisabled, false, VK_TAB,     false, false, A::Focus,    kStart,    0},
    {"TabWithoutFocusTakesTheFirstStop",  kNoFocus, kNoneDisabled, false, VK_TAB,     false, false, A::Focus,    kStart,    0},
    {"TabLeavesTheDisabledFocusedButton", kBet,      kBet,           false, VK_TAB,     false, false, A::Focus,    kOk,       0},
    {"ShiftTabGoesBack",                  kBox,      kNoneDisabled, false, VK_TAB,     true,  false, A::Focus,    kStart,    0},
    {"ShiftTabWrapsToTheLastStop",        kStart,    kNoneDisabled, false, VK_TAB,     true,  false, A::Focus,    kOk,       0},
    {"ShiftTabWithoutFocusTakesTheLast",  kNoFocus, kNoneDisabled, false, VK_TAB,     true,  false, A::Focus,    kOk,       0},
    {"ShiftTabWithoutFocusSkipsDisabled", kNoFocus, kOk,            false, VK_TAB,     true,  false, A::Focus,    kBet,      0},
    {"AltTabIsNotTheDialogs",             kStart,    kNoneDisabled, false, VK_TAB,     false, true,  A::None,     -1,       0},
    {"EnterClicksTheFocusedButton",       kStart,    kNoneDisabled, true,  VK_RETURN,  false, false, A::Click,    kStart,    0,         kStart},
    // The system's dialog manager clicks the focused button on Enter only while it shows the
    // default look, which a click of the mouse or a mnemonic does not give it.
    {"EnterOnAButtonWithoutTheLookSendsTheDefault", kStart, kNoneDisabled, true, VK_RETURN, false, false, A::Command, -1,     15,        kOk},
    {"EnterOnAButtonWithoutTheLookSendsOk", kBet,    kNoneDisabled, false, VK_RETURN,  false, false, A::Command,  -1,       kIDOK},
    {"EnterOnADisabledButtonIsSwallowed", kBet,      kBet,           true,  VK_RETURN,  false, false, A::Swallow,  kBet,      0,         kBet},
    {"EnterOnABoxSendsTheDefaultId",      kBox,      kNoneDisabled, true,  VK_RETURN,  false, false, A::Command,  -1,       15,        kOk},
    {"EnterOnABoxWhileTheDefaultIsOffDoesNothing", kBox, kOk,        true,  VK_RETURN,  false, false, A::Swallow,  kOk,       0,         kOk},
    {"EnterWithoutFocusWhileTheDefaultIsOffDoesNothing", kNoFocus, kOk, true, VK_RETURN, false, false, A::Swallow, kOk,      0,         kOk},
    {"EnterOnABoxWithoutDefaultSendsOk",  kBox,      kNoneDisabled, false, VK_RETURN,  false, false, A::Command,  -1,       kIDOK},
    {"EnterWithoutFocusSendsTheDefault",  kNoFocus, kNoneDisabled, true,  VK_RETURN,  false, false, A::Command,  -1,       15},
    {"EnterOnTheDisabledBoxSendsOk",      kBox,      kBox,           false, VK_RETURN,  false, false, A::Command,  -1,       kIDOK},
    {"EscCancels",                        kBox,      kNoneDisabled, true,  VK_ESCAPE,  false, false, A::Command,  -1,       kIDCANCEL},
    {"EscWithoutFocusCancels",            kNoFocus, kNoneDisabled, false, VK_ESCAPE,  false, false, A::Command,  -1,       kIDCANCEL},
    {"F1AsksForHelp",                     kStart,    kNoneDisabled, false, VK_F1,      false, false, A::Command,  -1,       ID_HELP},
    {"AltF4Closes",                       kStart,    kNoneDisabled, false, VK_F4,      false, true,  A::SysCommand, -1,     SC_CLOSE},
    {"F4AloneIsNotTheDialogs",            kStart,    kNoneDisabled, false, VK_F4,      false, false, A::None,     -1,       0},
    {"SpacePressesTheFocusedButton",       kStart,    kNoneDisabled, false, VK_SPACE,   false, false, A::Press,    kStart,    0},
    {"SpacePressesTheFocusedBox",          kBox,      kNoneDisabled, false, VK_SPACE,   false, false, A::Press,    kBox,      0},
    {"SpaceOnADisabledButtonIsNotTaken",  kBet,      kBet,           false, VK_SPACE,   false, false, A::None,     -1,       0},
    {"SpaceWithoutFocusIsNotTaken",       kNoFocus, kNoneDisabled, false, VK_SPACE,   false, false, A::None,     -1,       0},
    {"MnemonicClicksItsButton",           kBox,      kNoneDisabled, false, 'B',        false, false, A::Click,    kBet,      0},
    {"AltMnemonicClicksItsButton",        kBox,      kNoneDisabled, false, 'B',        false, true,  A::Click,    kBet,      0},
    {"ShiftMnemonicClicksItsButton",      kNoFocus, kNoneDisabled, false, 'S',        true,  false, A::Click,    kStart,    0},
    {"MnemonicOfADisabledButtonIsNotTaken", kStart,  kBet,           false, 'B',        false, false, A::None,     -1,       0},
    {"MnemonicClicksItsBox",              kStart,    kNoneDisabled, false, 'K',        false, false, A::Click,    kCaptionedBox, 0},
    {"AltMnemonicClicksItsBox",           kBet,      kNoneDisabled, false, 'K',        false, true,  A::Click,    kCaptionedBox, 0},
    {"MnemonicOfADisabledBoxIsNotTaken",  kStart,    kCaptionedBox, false, 'K',        false, true,  A::None,     -1,       0},
    {"MnemonicOfATextSendsTheFocusOn",    kStart,    kNoneDisabled, false, 'T',        false, true,  A::Focus,    kOk,       0},
    {"MnemonicOfATextSkipsADisabledStop", kStart,    kOk,            false, 'T',        false, false, A::Focus,    kStart,    0},
    {"LetterWithoutMnemonicIsNotTaken",   kStart,    kNoneDisabled, false, 'Z',        false, true,  A::None,     -1,       0},
    // The arrows walk the buttons and boxes that are on, never a text, wrapping at both ends.
    {"RightGoesToTheNextButtonOrBox",     kStart,    kNoneDisabled, false, VK_RIGHT,   false, false, A::Focus,    kBox,      0},
    {"DownGoesToTheNextButtonOrBox",      kBox,      kNoneDisabled, false, VK_DOWN,    false, false, A::Focus,    kCaptionedBox, 0},
    {"LeftGoesBack",                      kBet,      kNoneDisabled, false, VK_LEFT,    false, false, A::Focus,    kCaptionedBox, 0},
    {"UpGoesBack",                        kBox,      kNoneDisabled, false, VK_UP,      false, false, A::Focus,    kStart,    0},
    {"RightSkipsTheText",                 kBet,      kNoneDisabled, false, VK_RIGHT,   false, false, A::Focus,    kOk,       0},
    {"LeftSkipsTheText",                  kOk,       kNoneDisabled, false, VK_LEFT,    false, false, A::Focus,    kBet,      0},
    {"RightWrapsToTheFirst",              kOk,       kNoneDisabled, false, VK_RIGHT,   false, false, A::Focus,    kStart,    0},
    {"LeftWrapsToTheLast",                kStart,    kNoneDisabled, false, VK_LEFT,    false, false, A::Focus,    kOk,       0},
    {"RightSkipsADisabledButton",         kCaptionedBox, kBet,      false, VK_RIGHT,   false, false, A::Focus,    kOk,       0},
    {"UpLeavesTheDisabledFocusedButton",  kBet,      kBet,           false, VK_UP,      false, false, A::Focus,    kCaptionedBox, 0},
    {"DownWithoutFocusTakesTheFirst",     kNoFocus, kNoneDisabled, false, VK_DOWN,    false, false, A::Focus,    kStart,    0},
    {"UpWithoutFocusTakesTheLast",        kNoFocus, kNoneDisabled, false, VK_UP,      false, false, A::Focus,    kOk,       0},
    {"MenuKeyOpensTheMenuAtTheFocus",     kBox,      kNoneDisabled, false, VK_APPS,    false, false, A::Menu,     kBox,      0},
    {"ShiftF10OpensTheMenu",              kNoFocus, kNoneDisabled, false, VK_F10,     true,  false, A::Menu,     kNoFocus, 0},
    {"F10AloneIsNotTheDialogs",           kStart,    kNoneDisabled, false, VK_F10,     false, false, A::None,     -1,       0},
    {"AltShiftF10IsNotTheDialogs",        kStart,    kNoneDisabled, false, VK_F10,     true,  true,  A::None,     -1,       0},
    {"AltArrowIsNotTheDialogs",           kStart,    kNoneDisabled, false, VK_RIGHT,   false, true,  A::None,     -1,       0},
};
// clang-format on

class CDialogKeyTest : public testing::TestWithParam<CKeyRow> {};

// Sets up a fresh dialog from the row, asks for one decision and compares it. In
// TabSkipsADisabledStop the focus is on index 2 and index 3 is off; the text at 4 is no tab stop,
// so Tab has to give Focus with index 5. In EnterOnABoxSendsTheDefaultId the focus is on a box and
// the last button is the default, so Enter has to give Command with that button's id, 15.
TEST_P(CDialogKeyTest, DecidesAsTheDialogManagerDoes)
{
    const CKeyRow& row = GetParam();
    // The row may turn off the very control that has the focus, as
    // TabLeavesTheDisabledFocusedButton does with index 3: the search then still starts from there
    // and ends at 5.
    std::vector<CDlgKeyControl> controls = Dialog(row.m_nDisabled, row.m_bDefault);
    // The look decides what Enter does on a focused button. With the focus on index 0 and the last
    // button as default, the look on 0 gives a Click of 0, while the look on 5 gives Command 15.
    // The negative value has to be kept from the cast.
    if (row.m_nLook >= 0)
        controls[static_cast<std::size_t>(row.m_nLook)].m_bDefaultLook = true;
    const CDlgKeyResult r =
        DecideDialogKey(controls, row.m_nFocus, row.m_vk, row.m_bShift, row.m_bAlt);
    // Adds the key in words to a failure of the checks below, as the row's name does not always
    // spell it out.
    SCOPED_TRACE("key " + KeyName(row.m_vk, row.m_bShift, row.m_bAlt));
    EXPECT_EQ(r.m_action, row.m_action);
    // The index is compared just for the actions that carry one. For the others the -1 in the row
    // is a filler, and a wrong value there would go unnoticed.
    if (row.m_action == A::Focus || row.m_action == A::Press || row.m_action == A::Click ||
        row.m_action == A::Swallow || row.m_action == A::Menu) {
        // For Swallow this is the disabled button that stopped the key, such as 5 when Enter on a
        // box meets a default button that is off. For Menu it is the focused control, or -1
        // without a focus.
        EXPECT_EQ(r.m_nIndex, row.m_nIndex);
    }
    // Likewise the 0 in the command column of the other rows is a filler and is not compared.
    if (row.m_action == A::Command || row.m_action == A::SysCommand) {
        // A control id or system command and not an index: Enter sends 15 when the last button is
        // the default, and IDOK when the dialog has no default button.
        EXPECT_EQ(r.m_nCommand, row.m_nCommand);
    }
}

// The names come out as the test names, so they must differ from each other and hold no spaces or
// signs.
INSTANTIATE_TEST_SUITE_P(Keys, CDialogKeyTest, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.m_pszName); });

// With all controls on, the answer is index 0; with that one off, the search moves on to 1.
TEST(DialogKeys, FirstTabStopIsTheFirstEnabledOne)
{
    EXPECT_EQ(FirstTabStop(Dialog(kNoneDisabled, false)), kStart);
    EXPECT_EQ(FirstTabStop(Dialog(kStart, false)), kBox);
    std::vector<CDlgKeyControl> none = Dialog(kNoneDisabled, false);
    for (CDlgKeyControl& c : none)
        c.m_bEnabled = false;
    // With no control left to take the focus the answer is -1, the same value the rows pass for no
    // focus.
    EXPECT_EQ(FirstTabStop(none), -1);
}

// Covers the two ends of the arrow search that the table cannot reach, since a row turns off one
// control at most.
TEST(DialogKeys, ArrowsStayWhereNothingElseShowsTheFocus)
{
    std::vector<CDlgKeyControl> controls = Dialog(kNoneDisabled, false);
    // Picked by id, not by index: 10 is at index 0 and 14, the text, at index 4. The text stays on
    // to show that an enabled text does not count as a place for the arrows.
    for (CDlgKeyControl& c : controls)
        c.m_bEnabled = c.m_nID == 10 || c.m_nID == 14;  // Start and the text alone are on
    // The search passes the four disabled controls and the text, wraps round and comes back to
    // where it began, so the result is Focus on index 0 and not None.
    const CDlgKeyResult alone = DecideDialogKey(controls, kStart, VK_RIGHT, false, false);
    EXPECT_EQ(alone.m_action, A::Focus);
    EXPECT_EQ(alone.m_nIndex, kStart);
    // Now only the text is on, so no control can take the focus. The key still has to count as
    // taken, which is Swallow; None would mean that it is not the dialog's.
    controls[kStart].m_bEnabled = false;
    const CDlgKeyResult none = DecideDialogKey(controls, kNoFocus, VK_LEFT, false, false);
    EXPECT_EQ(none.m_action, A::Swallow);
}

// The two controls differ in the SS_NOPREFIX style alone, so a different mnemonic can come from
// nowhere else.
TEST(DialogKeys, TextsWithoutPrefixHaveNoMnemonic)
{
    const CResControl text{-1, CtrlKind::Text, "&Total", 0, 0, 0, 0, 10, 10};
    const CResControl plain{-1, CtrlKind::Text, "&Total", 0, SS_NOPREFIX, 0, 0, 10, 10};
    // The caption is handed over beside the control, here simply the control's own text.
    EXPECT_EQ(KeyControlOf(text, true, text.m_pszText).m_chMnemonic, 'T');
    // With the style set the ampersand is an ordinary character, so no letter may be taken from it
    // and 0 is expected.
    EXPECT_EQ(KeyControlOf(plain, true, plain.m_pszText).m_chMnemonic, 0);
}

// A pair of ampersands stands for one literal sign and is stepped over as a whole. In "R&&&D" the
// first two make the sign and the third marks the D; in "R&&D" nothing is left to mark it. An
// ampersand at the end has no letter after it and gives 0, as do an empty and a null caption.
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
