// The dialog manager's keyboard rules, for backends whose toolkit has none of its own.
#include "dlgkeys.h"

#include <cctype>

#if !defined(_WIN32)
using namespace ResStyle;  // on Windows the style names are the system's macros
#endif

namespace {
bool IsTabStop(const CDlgKeyControl& c)
{
    return c.m_bTabStop && c.m_bEnabled;
}

bool IsButton(const CDlgKeyControl& c)
{
    return c.m_kind == CtrlKind::PushButton || c.m_kind == CtrlKind::CheckBox;
}
}  // namespace

CDlgKeyControl KeyControlOf(const CResControl& tmpl, bool bEnabled, const char* pszCaption)
{
    const bool bDefault =
        tmpl.m_kind == CtrlKind::PushButton && (tmpl.m_dwStyle & BS_DEFPUSHBUTTON) != 0;
    return {tmpl.m_nID, tmpl.m_kind, (tmpl.m_dwStyle & WS_TABSTOP) != 0,
            bEnabled,   bDefault,    MnemonicOf(pszCaption)};
}

int FirstTabStop(const std::vector<CDlgKeyControl>& controls)
{
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (IsTabStop(controls[i]))
            return static_cast<int>(i);
    return -1;
}

char MnemonicOf(const char* pszCaption)
{
    for (const char* p = pszCaption; p && *p; ++p) {
        if (*p != '&')
            continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(p[1])));
    }
    return 0;
}

CDlgKeyResult DecideDialogKey(const std::vector<CDlgKeyControl>& controls, int nFocus, UINT vk,
                              bool bShift, bool bAlt)
{
    const int nCount = static_cast<int>(controls.size());
    const CDlgKeyControl* pFocus = nFocus >= 0 && nFocus < nCount ? &controls[nFocus] : nullptr;
    switch (vk) {
    case VK_TAB: {
        if (bAlt)
            return {};
        const int nStep = bShift ? nCount - 1 : 1;
        int i = nFocus < 0 ? (bShift ? 0 : nCount - 1) : nFocus;
        for (int n = 0; n < nCount; ++n) {
            i = (i + nStep) % nCount;
            if (IsTabStop(controls[i]))
                return {DlgKeyAction::Focus, i, 0};
        }
        return {DlgKeyAction::Focus, nFocus, 0};
    }
    case VK_RETURN:
        if (pFocus && pFocus->m_kind == CtrlKind::PushButton)
            return {pFocus->m_bEnabled ? DlgKeyAction::Click : DlgKeyAction::Swallow, nFocus, 0};
        for (const CDlgKeyControl& c : controls)
            if (c.m_bDefault && c.m_kind == CtrlKind::PushButton)
                return {DlgKeyAction::Command, -1, static_cast<UINT>(c.m_nID)};
        return {DlgKeyAction::Command, -1, static_cast<UINT>(IDOK)};
    case VK_ESCAPE:
        return {DlgKeyAction::Command, -1, static_cast<UINT>(IDCANCEL)};
    case VK_F1:
        return {DlgKeyAction::Command, -1, ID_HELP};
    case VK_F4:
        return bAlt ? CDlgKeyResult{DlgKeyAction::SysCommand, -1, SC_CLOSE} : CDlgKeyResult{};
    case VK_SPACE:
        if (pFocus && IsButton(*pFocus) && pFocus->m_bEnabled)
            return {DlgKeyAction::Press, nFocus, 0};
        return {};
    default:
        break;
    }
    if (vk >= 'A' && vk <= 'Z') {
        for (int i = 0; i < nCount; ++i) {
            const CDlgKeyControl& c = controls[i];
            if (c.m_chMnemonic == static_cast<char>(vk) && c.m_kind == CtrlKind::PushButton &&
                c.m_bEnabled)
                return {DlgKeyAction::Click, i, 0};
        }
    }
    return {};
}
