// The dialog manager's keyboard rules, for backends whose toolkit has none of its own.
#include "dlgkeys.h"

#include "caption.h"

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
    const bool bNoPrefix = tmpl.m_kind == CtrlKind::Text && (tmpl.m_dwStyle & SS_NOPREFIX) != 0;
    return {tmpl.m_nID, tmpl.m_kind, (tmpl.m_dwStyle & WS_TABSTOP) != 0,
            bEnabled,   bDefault,    bNoPrefix ? '\0' : MnemonicOf(pszCaption)};
}

int FirstTabStop(const std::vector<CDlgKeyControl>& controls)
{
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (IsTabStop(controls[i]))
            return static_cast<int>(i);
    return -1;
}

namespace {
// The next control after nFrom that bStop takes, in template order, wrapping.
template <typename Pred>
int NextWhere(const std::vector<CDlgKeyControl>& controls, int nFrom, bool bBack, Pred bStop)
{
    const int nCount = static_cast<int>(controls.size());
    if (nCount == 0)
        return -1;
    const int nStep = bBack ? nCount - 1 : 1;
    int i = nFrom < 0 ? (bBack ? 0 : nCount - 1) : nFrom;
    for (int n = 0; n < nCount; ++n) {
        i = (i + nStep) % nCount;
        if (bStop(controls[static_cast<std::size_t>(i)]))
            return i;
    }
    return -1;
}
}  // namespace

int NextTabStop(const std::vector<CDlgKeyControl>& controls, int nFrom, bool bBack)
{
    return NextWhere(controls, nFrom, bBack, IsTabStop);
}

int NextArrowStop(const std::vector<CDlgKeyControl>& controls, int nFrom, bool bBack)
{
    return NextWhere(controls, nFrom, bBack,
                     [](const CDlgKeyControl& c) { return IsButton(c) && c.m_bEnabled; });
}

char MnemonicOf(const char* pszCaption)
{
    return pszCaption ? CaptionOf(pszCaption).m_chMnemonic : 0;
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
        const int nNext = NextTabStop(controls, nFocus, bShift);
        return {DlgKeyAction::Focus, nNext >= 0 ? nNext : nFocus, 0};
    }
    case VK_RETURN: {
        // The default look comes with a move of the focus by the dialog manager, not with a
        // click of the mouse or a mnemonic, which leave Enter to the default id.
        if (pFocus && pFocus->m_kind == CtrlKind::PushButton && pFocus->m_bDefaultLook)
            return {pFocus->m_bEnabled ? DlgKeyAction::Click : DlgKeyAction::Swallow, nFocus, 0};
        int nDefault = IDOK;
        for (const CDlgKeyControl& c : controls)
            if (c.m_bDefault && c.m_kind == CtrlKind::PushButton) {
                nDefault = c.m_nID;
                break;
            }
        for (int i = 0; i < nCount; ++i)
            if (controls[static_cast<std::size_t>(i)].m_nID == nDefault &&
                !controls[static_cast<std::size_t>(i)].m_bEnabled)
                return {DlgKeyAction::Swallow, i, 0};
        return {DlgKeyAction::Command, -1, static_cast<UINT>(nDefault)};
    }
    case VK_ESCAPE:
        return {DlgKeyAction::Command, -1, static_cast<UINT>(IDCANCEL)};
    case VK_F1:
        return {DlgKeyAction::Command, -1, ID_HELP};
    case VK_F4:
        return bAlt ? CDlgKeyResult{DlgKeyAction::SysCommand, -1, SC_CLOSE} : CDlgKeyResult{};
    case VK_APPS:
        return {DlgKeyAction::Menu, nFocus, 0};
    case VK_F10:
        return bShift && !bAlt ? CDlgKeyResult{DlgKeyAction::Menu, nFocus, 0} : CDlgKeyResult{};
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (bAlt)
            return {};
        const int nNext = NextArrowStop(controls, nFocus, vk == VK_LEFT || vk == VK_UP);
        return nNext >= 0 ? CDlgKeyResult{DlgKeyAction::Focus, nNext, 0}
                          : CDlgKeyResult{DlgKeyAction::Swallow, -1, 0};
    }
    case VK_SPACE:
        if (pFocus && IsButton(*pFocus) && pFocus->m_bEnabled)
            return {DlgKeyAction::Press, nFocus, 0};
        return {};
    default:
        break;
    }
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
        // The search starts after the focus, so that a letter two captions share goes round.
        const int nStart = pFocus ? nFocus : nCount - 1;
        for (int n = 1; n <= nCount; ++n) {
            const int i = (nStart + n) % nCount;
            const CDlgKeyControl& c = controls[static_cast<std::size_t>(i)];
            if (c.m_chMnemonic != static_cast<char>(vk) || !c.m_bEnabled)
                continue;
            if (IsButton(c))
                return {DlgKeyAction::Click, i, 0};
            // A text or a group box names the control after it: the focus goes on to the next
            // tab stop.
            const int nNext = NextTabStop(controls, i, false);
            return nNext >= 0 ? CDlgKeyResult{DlgKeyAction::Focus, nNext, 0}
                              : CDlgKeyResult{DlgKeyAction::Swallow, -1, 0};
        }
    }
    return {};
}
