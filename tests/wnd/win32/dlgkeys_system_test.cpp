// The portable dialog manager's key decisions against the system's own dialog manager: every key
// it decides, on a dialog of every control kind, with the focus on each control (moved there by
// the dialog manager or by a click), each control off in turn and with or without a default
// push button, must do on the system what it does here.
//
// Left out: a focus on a control that is off and no focus at all. The system leaves no control
// with the focus when the focused one turns off and the keys then reach the dialog as system keys
// only; the portable dialog manager keeps the focus there so that the keyboard goes on working.
//
// Left out too: the arrow keys. The system's dialog manager walks every control of the focus's
// group with them, pictures and texts too, where nobody sees the focus; the portable dialog
// manager and the Win32 backend, which takes the arrows before the system's dialog manager sees
// them, move only among the enabled push buttons and check boxes. The parity table's arrow
// sessions play them on the Windows program.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "dlgkeys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The dialog, in template (tab) order, as both dialog managers see it.
constexpr int kStart = 0, kBox = 1, kCaptionedBox = 2, kBet = 3, kText = 4, kOk = 5, kControls = 6;

struct CControl {
    const wchar_t* m_pszClass;
    const wchar_t* m_pszText;
    const char* m_pszCaption;
    CtrlKind m_kind;
    DWORD m_dwStyle;
};

const CControl kDialog[kControls] = {
    {L"Button", L"&Start", "&Start", CtrlKind::PushButton, BS_PUSHBUTTON | WS_TABSTOP},
    {L"Button", L"", "", CtrlKind::CheckBox, BS_AUTOCHECKBOX | WS_TABSTOP},
    {L"Button", L"&Keep", "&Keep", CtrlKind::CheckBox, BS_AUTOCHECKBOX | WS_TABSTOP},
    {L"Button", L"&Bet", "&Bet", CtrlKind::PushButton, BS_PUSHBUTTON | WS_TABSTOP},
    {L"Static", L"&Total", "&Total", CtrlKind::Text, SS_LEFT},
    {L"Button", L"&OK", "&OK", CtrlKind::PushButton, BS_PUSHBUTTON | WS_TABSTOP},
};

int IdOf(int nIndex)
{
    return 100 + nIndex;
}

struct CKey {
    const char* m_pszName;
    UINT m_vk;
    bool m_bShift;
    bool m_bAlt;
};

const CKey kKeys[] = {
    {"Tab", VK_TAB, false, false},      {"Shift+Tab", VK_TAB, true, false},
    {"Enter", VK_RETURN, false, false}, {"Esc", VK_ESCAPE, false, false},
    {"Space", VK_SPACE, false, false},  {"Alt+F4", VK_F4, false, true},
    {"S", 'S', false, false},           {"Alt+S", 'S', false, true},
    {"K", 'K', false, false},           {"Alt+K", 'K', false, true},
    {"Shift+K", 'K', true, false},      {"Alt+B", 'B', false, true},
    {"T", 'T', false, false},           {"Alt+T", 'T', false, true},
    {"Alt+O", 'O', false, true},        {"Alt+Z", 'Z', false, true},
};

// What a key did: where the focus is, what the dialog was sent, how the boxes stand.
struct COutcome {
    int m_nFocus = -1;
    std::vector<int> m_commands;
    bool m_bBox = false;
    bool m_bCaptionedBox = false;
    friend bool operator==(const COutcome&, const COutcome&) = default;
};

std::string Describe(const COutcome& o)
{
    std::string s = "focus " + std::to_string(o.m_nFocus) + ", sent";
    for (int n : o.m_commands)
        s += " " + std::to_string(n);
    s += o.m_bBox ? ", box ticked" : "";
    s += o.m_bCaptionedBox ? ", captioned box ticked" : "";
    return s;
}

std::vector<int> s_commands;

INT_PTR CALLBACK DialogProc(HWND, UINT nMessage, WPARAM wParam, LPARAM)
{
    if (nMessage == WM_INITDIALOG)
        return TRUE;
    if (nMessage == WM_COMMAND) {
        s_commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// An in-memory template of the dialog; bDefault makes kOk its default push button.
std::vector<WORD> Template(bool bDefault)
{
    std::vector<WORD> words;
    const auto add = [&words](const void* p, std::size_t nBytes) {
        const auto* w = static_cast<const WORD*>(p);
        words.insert(words.end(), w, w + nBytes / 2);
    };
    const auto text = [&words](const wchar_t* psz) {
        do
            words.push_back(static_cast<WORD>(*psz));
        while (*psz++);
    };
    DLGTEMPLATE dialog{};
    dialog.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
    dialog.cdit = kControls;
    dialog.cx = 200;
    dialog.cy = 140;
    add(&dialog, sizeof dialog);
    words.push_back(0);  // no menu
    words.push_back(0);  // the dialog class
    text(L"Keys");
    words.push_back(9);
    text(L"MS Shell Dlg");
    for (int i = 0; i < kControls; ++i) {
        if (words.size() % 2)
            words.push_back(0);  // each item starts on a DWORD
        DLGITEMTEMPLATE item{};
        item.style = kDialog[i].m_dwStyle | WS_CHILD | WS_VISIBLE;
        if (i == kOk && bDefault)
            item.style |= BS_DEFPUSHBUTTON;
        item.x = 5;
        item.y = static_cast<short>(5 + 18 * i);
        item.cx = 60;
        item.cy = 14;
        item.id = static_cast<WORD>(IdOf(i));
        add(&item, sizeof item);
        text(kDialog[i].m_pszClass);
        text(kDialog[i].m_pszText);
        words.push_back(0);  // no creation data
    }
    return words;
}

void Pump(HWND hDlg)
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessageW(hDlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
}

void SetShift(bool bDown)
{
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = bDown ? 0x80 : 0;
    SetKeyboardState(state);
}

// One key as the message loop meets it: down, what TranslateMessage made of it, up.
void SendKey(HWND hDlg, const CKey& key)
{
    SetShift(key.m_bShift);
    const LPARAM lAlt = key.m_bAlt ? LPARAM{1} << 29 : 0;
    const auto deliver = [hDlg](UINT nMessage, WPARAM wParam, LPARAM lParam) {
        HWND hFocus = GetFocus();
        MSG msg{hFocus ? hFocus : hDlg, nMessage, wParam, lParam, 0, {0, 0}};
        if (!IsDialogMessageW(hDlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Pump(hDlg);
    };
    deliver(key.m_bAlt ? WM_SYSKEYDOWN : WM_KEYDOWN, key.m_vk, 1 | lAlt);
    deliver(key.m_bAlt ? WM_SYSKEYUP : WM_KEYUP, key.m_vk, static_cast<LPARAM>(0xC0000001u) | lAlt);
    SetShift(false);
}

struct CCase {
    int m_nFocus;
    bool m_bByDialogManager;  // else by a click, which gives no default look
    int m_nDisabled;          // -1 for none
    bool m_bDefault;
    const CKey* m_pKey;
};

std::string NameOf(const CCase& c)
{
    static const char* const kNames[] = {"Start", "box", "captioned box", "Bet", "text", "OK"};
    std::string s = std::string(c.m_pKey->m_pszName) + " with the focus on " + kNames[c.m_nFocus] +
                    (c.m_bByDialogManager ? " by Tab" : " by a click");
    if (c.m_nDisabled >= 0)
        s += std::string(", ") + kNames[c.m_nDisabled] + " off";
    return s + (c.m_bDefault ? ", OK the default" : "");
}

// The dialog on the system, made once for each kind of template: a window takes the system a
// long time to make under Wine.
class CSystemDialog {
public:
    explicit CSystemDialog(bool bDefault) : m_words(Template(bDefault))
    {
        m_hDlg = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                            reinterpret_cast<const DLGTEMPLATE*>(m_words.data()),
                                            nullptr, DialogProc, 0);
        if (!m_hDlg)
            return;
        SetForegroundWindow(m_hDlg);
        SetActiveWindow(m_hDlg);
        Pump(m_hDlg);
    }
    ~CSystemDialog()
    {
        if (m_hDlg)
            DestroyWindow(m_hDlg);
    }
    CSystemDialog(const CSystemDialog&) = delete;
    CSystemDialog& operator=(const CSystemDialog&) = delete;
    bool IsOpen() const { return m_hDlg != nullptr; }

    COutcome Play(const CCase& c)
    {
        HWND hDlg = m_hDlg;
        // Every control on, the boxes clear, and the default look where the template puts it:
        // the dialog manager gives it back there when it moves the focus to a box.
        for (int i = 0; i < kControls; ++i)
            EnableWindow(GetDlgItem(hDlg, IdOf(i)), TRUE);
        for (int i : {int{kBox}, int{kCaptionedBox}})
            SendDlgItemMessageW(hDlg, IdOf(i), BM_SETCHECK, BST_UNCHECKED, 0);
        SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hDlg, IdOf(kBox))),
                     TRUE);
        if (c.m_nDisabled >= 0)
            EnableWindow(GetDlgItem(hDlg, IdOf(c.m_nDisabled)), FALSE);
        HWND hFocus = GetDlgItem(hDlg, IdOf(c.m_nFocus));
        if (c.m_bByDialogManager)
            SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hFocus), TRUE);
        else
            SetFocus(hFocus);
        Pump(hDlg);
        s_commands.clear();
        SendKey(hDlg, *c.m_pKey);
        COutcome o;
        HWND hNow = GetFocus();
        o.m_nFocus = hNow && GetParent(hNow) == hDlg ? GetDlgCtrlID(hNow) - 100 : -1;
        o.m_commands = s_commands;
        o.m_bBox = SendDlgItemMessageW(hDlg, IdOf(kBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
        o.m_bCaptionedBox =
            SendDlgItemMessageW(hDlg, IdOf(kCaptionedBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
        return o;
    }

private:
    std::vector<WORD> m_words;
    HWND m_hDlg = nullptr;
};

COutcome Here(const CCase& c)
{
    std::vector<CDlgKeyControl> controls;
    for (int i = 0; i < kControls; ++i) {
        DWORD dwStyle = kDialog[i].m_dwStyle;
        if (i == kOk && c.m_bDefault)
            dwStyle |= BS_DEFPUSHBUTTON;
        const CResControl tmpl{
            IdOf(i), kDialog[i].m_kind, kDialog[i].m_pszCaption, 0, dwStyle, 0, 0, 60, 14};
        controls.push_back(KeyControlOf(tmpl, i != c.m_nDisabled, tmpl.m_pszText));
    }
    // The default look goes with the dialog manager's moves of the focus to a push button, and
    // back to the template's default when it moves elsewhere; a click moves no look.
    const bool bPushButton = kDialog[c.m_nFocus].m_kind == CtrlKind::PushButton;
    const int nLook = c.m_bByDialogManager && bPushButton ? c.m_nFocus : c.m_bDefault ? kOk : -1;
    if (nLook >= 0)
        controls[static_cast<std::size_t>(nLook)].m_bDefaultLook = true;

    const CDlgKeyResult r =
        DecideDialogKey(controls, c.m_nFocus, c.m_pKey->m_vk, c.m_pKey->m_bShift, c.m_pKey->m_bAlt);
    COutcome o;
    o.m_nFocus = c.m_nFocus;
    const auto click = [&o](int nIndex) {
        o.m_nFocus = nIndex;
        o.m_commands.push_back(IdOf(nIndex));
        if (nIndex == kBox)
            o.m_bBox = !o.m_bBox;
        if (nIndex == kCaptionedBox)
            o.m_bCaptionedBox = !o.m_bCaptionedBox;
    };
    switch (r.m_action) {
    case DlgKeyAction::None:
    case DlgKeyAction::Swallow:
        break;
    case DlgKeyAction::Focus:
        o.m_nFocus = r.m_nIndex;
        break;
    case DlgKeyAction::Press:  // Space held, then let go
    case DlgKeyAction::Click:
        click(r.m_nIndex);
        break;
    case DlgKeyAction::Command:
        o.m_commands.push_back(static_cast<int>(r.m_nCommand));
        break;
    case DlgKeyAction::SysCommand:
        // SC_CLOSE: default processing sends IDCANCEL.
        o.m_commands.push_back(IDCANCEL);
        break;
    case DlgKeyAction::Menu:
        // The window menu's keys (the Menu key, Shift+F10) are not among the keys compared.
        ADD_FAILURE() << "a key compared opened the window menu";
        break;
    }
    return o;
}

TEST(DialogKeysOnTheSystem, EveryKeyDoesWhatTheSystemsDialogManagerDoes)
{
    for (bool bDefault : {false, true}) {
        CSystemDialog dialog(bDefault);
        ASSERT_TRUE(dialog.IsOpen()) << GetLastError();
        for (const CKey& key : kKeys)
            for (int nFocus : {kStart, kBox, kCaptionedBox, kBet, kOk})
                for (bool bByDialogManager : {true, false})
                    for (int nDisabled :
                         {-1, int{kStart}, int{kCaptionedBox}, int{kBet}, int{kOk}}) {
                        if (nDisabled == nFocus)
                            continue;
                        const CCase c{nFocus, bByDialogManager, nDisabled, bDefault, &key};
                        EXPECT_EQ(Describe(Here(c)), Describe(dialog.Play(c))) << NameOf(c);
                    }
    }
}

}  // namespace
