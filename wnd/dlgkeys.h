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
};

enum class DlgKeyAction {
    None,        // the key is not the dialog manager's
    Swallow,     // the dialog manager takes the key and does nothing
    Focus,       // move the focus to m_nIndex
    Press,       // hold control m_nIndex down: it clicks when the key goes up
    Click,       // click control m_nIndex (focus moves to it)
    Command,     // send WM_COMMAND with m_nCommand
    SysCommand,  // send WM_SYSCOMMAND with m_nCommand
};

struct CDlgKeyResult {
    DlgKeyAction m_action = DlgKeyAction::None;
    int m_nIndex = -1;
    UINT m_nCommand = 0;
};

// What key vk does with the focus on controls[nFocus] (-1 when no control has it): Tab and
// Shift+Tab walk the enabled tab stops in template order; Enter clicks a focused push button
// (nothing when that button is disabled) and otherwise sends the default button's id, or IDOK
// when there is none; Esc sends IDCANCEL;
// F1 sends ID_HELP; Alt+F4 closes; Space presses the focused button or box (which clicks when
// Space goes up); a letter clicks the enabled push button whose mnemonic it is.
CDlgKeyResult DecideDialogKey(const std::vector<CDlgKeyControl>& controls, int nFocus, UINT vk,
                              bool bShift, bool bAlt);

// What the keys need to know of template control tmpl, showing pszCaption.
CDlgKeyControl KeyControlOf(const CResControl& tmpl, bool bEnabled, const char* pszCaption);

// The first enabled tab stop, where the dialog manager puts the focus; -1 when none.
int FirstTabStop(const std::vector<CDlgKeyControl>& controls);

// Upper-case mnemonic letter of a caption ("&Start" gives 'S'), 0 when none.
char MnemonicOf(const char* pszCaption);
