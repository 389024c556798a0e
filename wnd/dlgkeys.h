// The dialog manager's keyboard rules, for backends whose toolkit has none of its own.
#pragma once

#include "restable.h"
#include "wndtypes.h"

#include <vector>

struct CDlgKeyControl {
    int m_nID;
    CtrlKind m_kind;
    bool m_bTabStop;
    bool m_bEnabled;
    bool m_bDefault;    // the template's default push button
    char m_chMnemonic;  // upper-case letter after '&' in the caption, 0 when none
    // A push button that shows the default look now, and so takes Enter while it has the focus.
    // The system's dialog manager gives it with its own moves of the focus (Tab, the first focus,
    // WM_NEXTDLGCTL) but not with a click; this layer's dialog and the Win32 backend give it to
    // any push button with the focus, as the program's key rules want.
    bool m_bDefaultLook = false;
};

enum class DlgKeyAction {
    None,        // the key is not the dialog manager's
    Swallow,     // the dialog manager takes the key and does nothing
    Focus,       // move the focus to m_nIndex
    Press,       // hold control m_nIndex down: it clicks when the key goes up
    Click,       // click control m_nIndex (focus moves to it)
    Command,     // send WM_COMMAND with m_nCommand
    SysCommand,  // send WM_SYSCOMMAND with m_nCommand
    Menu,        // open the window's menu at the focus, its first item selected
};

struct CDlgKeyResult {
    DlgKeyAction m_action = DlgKeyAction::None;
    int m_nIndex = -1;
    UINT m_nCommand = 0;
};

// What key vk does with the focus on controls[nFocus] (-1 when no control has it), as the
// system's dialog manager decides: Tab and Shift+Tab walk the enabled tab stops in template
// order. Enter clicks the focused push button while it shows the default look (nothing when
// that button is disabled); otherwise it sends the default id, the template's default push
// button's or IDOK, and nothing while the control of that id is disabled. Esc sends IDCANCEL;
// F1 sends ID_HELP; Alt+F4 closes; Space presses the focused button or box (which clicks when
// Space goes up). A letter, with or without Alt, is the mnemonic of the first enabled control
// after the focus (in template order, wrapping) whose caption marks it: a push button or check
// box is clicked, a text or group box sends the focus on to the next tab stop after it.
// Left and Up move the focus to the previous arrow stop, Right and Down to the next (see
// NextArrowStop), and are swallowed where there is none. The Menu key and Shift+F10 open the
// window's menu (the system menu on Windows, the context menu that stands in for it elsewhere).
CDlgKeyResult DecideDialogKey(const std::vector<CDlgKeyControl>& controls, int nFocus, UINT vk,
                              bool bShift, bool bAlt);

// What the keys need to know of template control tmpl, showing pszCaption; a text control
// with SS_NOPREFIX has no mnemonic. The default look is the caller's to set.
CDlgKeyControl KeyControlOf(const CResControl& tmpl, bool bEnabled, const char* pszCaption);

// The first enabled tab stop, where the dialog manager puts the focus; -1 when none.
int FirstTabStop(const std::vector<CDlgKeyControl>& controls);
// The next enabled tab stop after controls[nFrom] in template order, wrapping (Shift+Tab's way
// with bBack); nFrom itself when it is the only one, -1 when there is none.
int NextTabStop(const std::vector<CDlgKeyControl>& controls, int nFrom, bool bBack);

// The next control after controls[nFrom] that the arrow keys move to, in template order,
// wrapping (backwards with bBack): an enabled push button or check box, whether a tab stop or
// not, as those are the controls that show the focus. The system's dialog manager walks every
// control of the focus's group instead, pictures and texts too, where nobody sees the focus and
// Enter then sends the default command. nFrom itself when it is the only one, -1 when none.
int NextArrowStop(const std::vector<CDlgKeyControl>& controls, int nFrom, bool bBack);

// Upper-case mnemonic letter of a caption ("&Start" gives 'S'), 0 when none.
char MnemonicOf(const char* pszCaption);
