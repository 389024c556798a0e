// The dialog manager for backends whose toolkit has none, and the platform operations it answers.
#include "dlgmgr.h"

#include "platform.h"
#include "wnd.h"

#include <map>

#if !defined(_WIN32)
using namespace ResStyle;  // on Windows the style names are the system's macros
#endif

// nIndex is the control's place in the template and in the dialog's m_controls, so the focus and
// the held button can be kept as plain indices. A control starts enabled unless its template
// carries WS_DISABLED.
CDlgControl::CDlgControl(const CResControl& tmpl, int nIndex, CDlgWindow& dialog)
    : CDlgNode(Kind::Control), m_tmpl(tmpl), m_nIndex(nIndex), m_dialog(dialog),
      m_strText(tmpl.m_pszText), m_bEnabled(!(tmpl.m_dwStyle & WS_DISABLED))
{
}

bool CDlgControl::IsButton() const
{
    return m_tmpl.m_kind == CtrlKind::PushButton || m_tmpl.m_kind == CtrlKind::CheckBox;
}

CCaption CDlgControl::ShownCaption() const
{
    // KeyControlOf makes the same test, so a caption that shows its '&' as plain text has no
    // mnemonic key either.
    const bool bNoPrefix = m_tmpl.m_kind == CtrlKind::Text && (m_tmpl.m_dwStyle & SS_NOPREFIX);
    return CaptionOf(m_strText, !bNoPrefix);
}

std::string CDlgControl::SpokenName() const
{
    return SpokenText(ShownCaption().m_strPlain);
}

// A window handle is the address of the node's CDlgNode base. Taking a CDlgNode* here converts a
// derived pointer to that base before the cast, so FromHwnd gets back the address it expects.
HWND ToHwnd(CDlgNode* pNode)
{
    return reinterpret_cast<HWND>(pNode);
}

namespace {

CDlgNode* FromHwnd(HWND hWnd)
{
    return reinterpret_cast<CDlgNode*>(hWnd);
}

// The node's kind is checked before the downcast, so a null handle or one of another kind gives
// null, and the platform operations below then do nothing or answer with an empty value. The
// handle must belong to a node that still exists, because m_kind is read through it.
template <class T>
T* NodeOf(HWND hWnd, CDlgNode::Kind kind)
{
    CDlgNode* p = FromHwnd(hWnd);
    return p && p->m_kind == kind ? static_cast<T*>(p) : nullptr;
}

}  // namespace

CDlgWindow* DialogOf(HWND hWnd)
{
    return NodeOf<CDlgWindow>(hWnd, CDlgNode::Kind::Dialog);
}

CDlgControl* ControlOf(HWND hWnd)
{
    return NodeOf<CDlgControl>(hWnd, CDlgNode::Kind::Control);
}

CDlgWindow::CDlgWindow(CDialog* pDlg, const CResDialog& tmpl, CDlgWindow* pOwner)
    : CDlgNode(Kind::Dialog), m_pDlg(pDlg), m_tmpl(tmpl), m_pOwner(pOwner),
      m_strCaption(tmpl.m_pszCaption)
{
    // Controls are added in template order, which keeps m_controls[i]->m_nIndex equal to i.
    for (int i = 0; i < tmpl.m_nControls; ++i)
        m_controls.push_back(std::make_unique<CDlgControl>(tmpl.m_pControls[i], i, *this));
}

CDlgWindow::~CDlgWindow() = default;

// Runs the dialog from WM_INITDIALOG to its end and returns the result given to End, or -1 when
// the loop stops without one.
INT_PTR CDlgWindow::RunModal()
{
    // The owner takes no input meanwhile, and its focus is in this dialog: it gets its own
    // back when this one ends, as a dialog does when it is active again.
    const bool bOwnerWasEnabled = m_pOwner && m_pOwner->m_bEnabled;
    // Read before MoveFocus(-1) below clears it.
    const int nOwnerFocus = m_pOwner ? m_pOwner->m_nFocus : -1;
    if (m_pOwner) {
        m_pOwner->m_bEnabled = false;
        m_pOwner->MoveFocus(-1, false);
    }
    // The handle has to be set before WM_INITDIALOG so that the handler can reach the dialog and
    // its controls through it. When the handler answers 0, the focus stays where the handler left
    // it.
    m_pDlg->m_hWnd = ToHwnd(this);
    // The first focus is given as a key gives it, so a push button there shows the default
    // look and takes Enter.
    if (m_pDlg->WindowProc(WM_INITDIALOG, 0, 0))
        GotoControl(FirstTabStop(KeyControls()));
    // A WM_INITDIALOG handler may already have called End. The loop must then not start, as
    // nothing would be left to stop it.
    if (!m_bEnded) {
        m_bInLoop = true;
        RunLoop();
        m_bInLoop = false;
    }
    // An owner that was disabled before this dialog opened stays disabled.
    if (m_pOwner && bOwnerWasEnabled)
        m_pOwner->m_bEnabled = true;
    // The old focus is put back only if nothing gave the owner a new one in the meantime.
    if (m_pOwner && m_pOwner->m_nFocus < 0)
        m_pOwner->MoveFocus(nOwnerFocus, false);
    return m_bEnded ? m_nResult : -1;
}

// The first call decides the result and later ones are ignored. The dialog isn't destroyed here:
// m_bEnded turns further input away, and RunModal returns once the loop has stopped. QuitLoop is
// called only while the loop runs, so ending during WM_INITDIALOG just sets the flag.
void CDlgWindow::End(INT_PTR nResult)
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    m_nResult = nResult;
    if (m_bInLoop)
        QuitLoop();
}

// Turns a toolkit's key event into a message for the program's PreTranslateMessage. An ended or
// disabled dialog answers true without passing the key on, the same answer as for a key that was
// taken.
bool CDlgWindow::OfferKey(UINT vk, bool bDown, bool bShift, bool bAlt, bool bRepeat)
{
    if (m_bEnded || !m_bEnabled)
        return true;
    const UINT nMessage =
        bDown ? (bAlt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (bAlt ? WM_SYSKEYUP : WM_KEYUP);
    // HandleKey reads Shift, Alt and the repeat flag back from lParam, so the decision rests on
    // the state at the time of the event.
    const LPARAM lData = (bShift ? KEY_DATA_SHIFT : 0) | (bAlt ? KEY_DATA_ALT : 0) |
                         (bRepeat ? KEY_DATA_REPEAT : 0) | (bDown ? 0 : KEY_DATA_UP);
    // The message goes to the focused control, or to the dialog itself when no control has the
    // focus.
    HWND hTarget =
        m_nFocus >= 0 ? ToHwnd(m_controls[static_cast<std::size_t>(m_nFocus)].get()) : ToHwnd(this);
    MSG msg{hTarget, nMessage, vk, lData, 0, {0, 0}};
    return m_pDlg->PreTranslateMessage(&msg) != FALSE;
}

bool CDlgWindow::OfferMouse(CDlgNode* pTarget, UINT nMessage, LPARAM lPoint, POINT screen,
                            DWORD dwTime)
{
    if (m_bEnded || !m_bEnabled)
        return true;
    MSG msg{ToHwnd(pTarget), nMessage, 0, lPoint, dwTime, screen};
    return m_pDlg->PreTranslateMessage(&msg) != FALSE;
}

// A click made by this layer, for instance by a mnemonic or the release of Space. No toolkit has
// toggled the box here, so the new state is worked out first and ControlClicked does the rest.
// Whether the control itself is enabled is for the caller to check, as HandleKey and
// DecideDialogKey do.
void CDlgWindow::ClickControl(int nIndex)
{
    CDlgControl& control = *m_controls[static_cast<std::size_t>(nIndex)];
    if (m_bEnded || !m_bEnabled || !control.IsButton())
        return;
    MoveFocus(nIndex, true);
    int nCheck = control.m_nCheck;
    if (control.m_tmpl.m_kind == CtrlKind::CheckBox)
        nCheck = nCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    ControlClicked(nIndex, nCheck);
}

// nCheck is the state after the click, not before it, so a caller whose toolkit has already
// toggled the box passes the new state. For a push button SetCheck ignores it.
void CDlgWindow::ControlClicked(int nIndex, int nCheck)
{
    CDlgControl& control = *m_controls[static_cast<std::size_t>(nIndex)];
    if (m_bEnded || !m_bEnabled || !control.IsButton())
        return;
    // A click takes the focus to the control, as the system's does. The mouse gave the
    // toolkit's focus to it already; a screen reader's press did not, so it is shown now.
    if (m_nFocus != nIndex)
        MoveFocus(nIndex, false);
    // The state is stored before the command goes out, so a handler that asks with BM_GETCHECK
    // sees the box as the click left it.
    SetCheck(control, nCheck);
    SendCommand(static_cast<UINT>(control.m_tmpl.m_nID), ToHwnd(&control));
}

void CDlgWindow::SendSysCommand(UINT nID)
{
    if (!m_bEnded && m_bEnabled)
        m_pDlg->WindowProc(WM_SYSCOMMAND, nID, 0);
}

void CDlgWindow::SendCancel()
{
    if (!m_bEnded && m_bEnabled)
        SendCommand(static_cast<UINT>(IDCANCEL));
}

// Unlike input, painting isn't held back while the dialog is disabled, since it still shows behind
// the dialog it owns.
void CDlgWindow::SendPaint()
{
    m_pDlg->WindowProc(WM_PAINT, 0, 0);
}

// BN_CLICKED in the high word lets a command made by a key match the same message map entry as a
// click on the button with that id.
void CDlgWindow::SendCommand(UINT nID, HWND hControl)
{
    m_pDlg->WindowProc(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(hControl));
}

// The list is built anew for each key, so a changed caption, enabled state or focus counts from
// the next key on. It keeps the order of m_controls, which makes the indices DecideDialogKey
// returns valid there.
std::vector<CDlgKeyControl> CDlgWindow::KeyControls() const
{
    std::vector<CDlgKeyControl> controls;
    controls.reserve(m_controls.size());
    for (const auto& p : m_controls)
        controls.push_back(KeyControlOf(p->m_tmpl, p->m_bEnabled, p->m_strText.c_str()));
    // At most one control gets the look. With neither a focused push button nor a template default
    // the index is -1 and no control is marked.
    if (const int nLook = DefaultLookIndex(); nLook >= 0)
        controls[static_cast<std::size_t>(nLook)].m_bDefaultLook = true;
    return controls;
}

int CDlgWindow::DefaultLookIndex() const
{
    // A push button with the focus shows the default look however the focus came to it (a key,
    // a click, a mnemonic, the program), so Enter clicks the focused push button; with the focus
    // anywhere else the template's default button has it.
    const bool bOnPushButton =
        m_nFocus >= 0 &&
        m_controls[static_cast<std::size_t>(m_nFocus)]->m_tmpl.m_kind == CtrlKind::PushButton;
    return bOnPushButton ? m_nFocus : TemplateDefault();
}

int CDlgWindow::TemplateDefault() const
{
    // The first match in template order wins, the same choice DecideDialogKey makes for Enter.
    for (const auto& p : m_controls)
        if (p->m_tmpl.m_kind == CtrlKind::PushButton && (p->m_tmpl.m_dwStyle & BS_DEFPUSHBUTTON))
            return p->m_nIndex;
    return -1;
}

void CDlgWindow::GotoControl(int nIndex)
{
    MoveFocus(nIndex, true);
}

// Moves the focus on this layer's own account: records it and has the backend show it through
// OnFocus. An nIndex of -1 means no control has it. bByKey is passed on to tell the backend
// whether the move counts as one by key.
void CDlgWindow::MoveFocus(int nIndex, bool bByKey)
{
    // A button held down by Space comes up without a click when the focus goes elsewhere; a move
    // to the held button itself leaves it down.
    if (nIndex != m_nPushed)
        Release();
    m_nFocus = nIndex;
    OnFocus(nIndex, bByKey);
}

// The counterpart of MoveFocus for a focus that has already moved: it updates the record and the
// held button but doesn't call OnFocus, which would ask for the move again.
void CDlgWindow::FocusMovedTo(int nIndex)
{
    if (nIndex != m_nPushed)
        Release();
    m_nFocus = nIndex;
}

void CDlgWindow::Release()
{
    if (m_nPushed < 0)
        return;
    const int nPushed = m_nPushed;
    // Cleared before the backend is told, so a call back into Release during OnPushed finds
    // nothing to do.
    m_nPushed = -1;
    OnPushed(nPushed, false);
}

// Carries out what DecideDialogKey decides and returns true when the key is used up. With Space
// held on control 2, m_nPushed is 2; Tab then moves the focus and releases the button, so the
// later Space-up finds -1 and returns false without a click.
bool CDlgWindow::HandleKey(const MSG& msg)
{
    const UINT vk = static_cast<UINT>(msg.wParam);
    if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
        // A button held down by Space clicks when Space goes up, unless the focus left it or
        // it was disabled meanwhile.
        if (vk != VK_SPACE || m_nPushed < 0)
            return false;
        // Release clears m_nPushed, so the index is kept for the click. The button comes up first
        // and its command runs after that, so it doesn't look pressed while a handler runs,
        // perhaps with a dialog of its own.
        const int nPushed = m_nPushed;
        Release();
        if (nPushed == m_nFocus && m_controls[static_cast<std::size_t>(nPushed)]->m_bEnabled)
            ClickControl(nPushed);
        return true;
    }
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    const bool bShift = (msg.lParam & KEY_DATA_SHIFT) != 0;
    const bool bAlt = (msg.lParam & KEY_DATA_ALT) != 0;
    const CDlgKeyResult r = DecideDialogKey(KeyControls(), m_nFocus, vk, bShift, bAlt);
    switch (r.m_action) {
    case DlgKeyAction::None:
        return false;
    case DlgKeyAction::Swallow:
        break;
    case DlgKeyAction::Focus:
        GotoControl(r.m_nIndex);
        break;
    case DlgKeyAction::Press:
        // The key's repeats while it is held change nothing.
        if (!(msg.lParam & KEY_DATA_REPEAT) && m_nPushed != r.m_nIndex) {
            Release();
            m_nPushed = r.m_nIndex;
            OnPushed(r.m_nIndex, true);
        }
        break;
    case DlgKeyAction::Click:
        ClickControl(r.m_nIndex);
        break;
    case DlgKeyAction::Command:
        SendCommand(r.m_nCommand);
        break;
    case DlgKeyAction::SysCommand:
        m_pDlg->WindowProc(WM_SYSCOMMAND, r.m_nCommand, 0);
        break;
    case DlgKeyAction::Menu:
        // The backend's answer decides here: if it opens no menu, the key isn't taken.
        return OpenMenuByKey();
    }
    return true;
}

// What a message does when it comes here through DefWindowProc. Messages not listed answer 0.
LRESULT CDlgWindow::DefaultProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    switch (nMessage) {
    case WM_SETICON: {
        // Any wParam other than ICON_BIG means the small icon. The previous handle is returned, as
        // WM_SETICON requires, and isn't freed here.
        HICON& hSlot = wParam == static_cast<WPARAM>(ICON_BIG) ? m_hBigIcon : m_hSmallIcon;
        HICON hOld = hSlot;
        hSlot = reinterpret_cast<HICON>(lParam);
        OnIconChanged();
        return reinterpret_cast<LRESULT>(hOld);
    }
    case WM_ICONERASEBKGND:
        return EraseIconBackground(reinterpret_cast<HDC>(wParam));
    case WM_SYSCOMMAND:
        // The system keeps the low four bits of a WM_SYSCOMMAND id for itself, so they are masked
        // off before comparing: 0xF063 still counts as SC_CLOSE, 0xF060. Closing turns into
        // IDCANCEL, so it ends in the same handler as Esc.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendCommand(static_cast<UINT>(IDCANCEL));
        return 0;
    case WM_PAINT:
        DefaultPaint();
        return 0;
    default:
        return 0;
    }
}

CDlgControl* CDlgWindow::Find(int nID) const
{
    // When controls share an id, only the first in template order can be reached by it.
    for (const auto& p : m_controls)
        if (p->m_tmpl.m_nID == nID)
            return p.get();
    return nullptr;
}

bool CDlgWindow::HasMenuEntries() const
{
    // Separators alone don't count as entries.
    for (const CDlgMenuItem& item : m_menu)
        if (!(item.m_nFlags & MF_SEPARATOR))
            return true;
    return false;
}

void CDlgWindow::SetCaption(std::string_view strText)
{
    m_strCaption = strText;
    OnCaptionChanged();
}

void CDlgWindow::SetText(CDlgControl& control, std::string_view strText)
{
    // The text is kept with its '&' marks, and the shown caption, spoken name and mnemonic are
    // derived from it when asked for.
    control.m_strText = strText;
    OnControlChanged(control, DlgChange::Text);
}

void CDlgWindow::EnableControl(CDlgControl& control, bool bEnable)
{
    // A held button is released before it is disabled, so the Space-up that follows doesn't click
    // it. The focus isn't moved: a disabled push button that keeps it makes Enter do nothing.
    if (!bEnable && control.m_nIndex == m_nPushed)
        Release();
    control.m_bEnabled = bEnable;
    OnControlChanged(control, DlgChange::Enabled);
}

void CDlgWindow::SetCheck(CDlgControl& control, int nCheck)
{
    // Only check boxes keep a state, as a push button ignores BM_SETCHECK.
    if (control.m_tmpl.m_kind != CtrlKind::CheckBox || control.m_nCheck == nCheck)
        return;
    control.m_nCheck = nCheck;
    OnControlChanged(control, DlgChange::Check);
}

// Exchanges the picture and hands the old handle back without deleting it. Controls of other kinds
// give null and stay unchanged.
HBITMAP CDlgWindow::SetImage(CDlgControl& control, HBITMAP hImage)
{
    if (control.m_tmpl.m_kind != CtrlKind::Bitmap)
        return nullptr;
    HBITMAP hOld = control.m_hImage;
    control.m_hImage = hImage;
    // The accessible name follows the picture and replaces one given with SetName, so a name of
    // the program's own has to be set after the image. Without an image the id looked up is 0.
    control.m_strName =
        ResImageName(hImage ? reinterpret_cast<const CDlgImage*>(hImage)->m_nID : 0);
    OnControlChanged(control, DlgChange::Image);
    return hOld;
}

void CDlgWindow::SetToolTip(CDlgControl& control, std::string_view strText)
{
    control.m_strToolTip = strText;
    OnControlChanged(control, DlgChange::ToolTip);
}

void CDlgWindow::SetName(CDlgControl& control, std::string_view strName)
{
    control.m_strName = strName;
    OnControlChanged(control, DlgChange::Name);
}

void CDlgWindow::SetDescription(CDlgControl& control, std::string_view strDescription)
{
    // An unchanged description stops here, so the backend isn't notified again for the same text.
    if (control.m_strDescription == strDescription)
        return;
    control.m_strDescription = strDescription;
    OnControlChanged(control, DlgChange::Description);
}

void CDlgWindow::SetDescription(std::string_view strDescription)
{
    if (m_strDescription == strDescription)
        return;
    m_strDescription = strDescription;
    OnDescriptionChanged();
}

void CDlgWindow::SetStatus(CDlgControl& control)
{
    control.m_bStatus = true;
    OnControlChanged(control, DlgChange::Status);
}

CDlgToolTip* CDlgWindow::CreateToolTip()
{
    // A dialog has one tooltip node, made on the first request; later requests return the same
    // one. The dialog owns it.
    if (!m_pToolTip)
        m_pToolTip = std::make_unique<CDlgToolTip>(*this);
    return m_pToolTip.get();
}

void CDlgWindow::AppendMenuItem(UINT nFlags, UINT_PTR nID, std::string_view strText)
{
    // The text is copied, as the view may not outlive the call.
    m_menu.push_back({nFlags, nID, std::string(strText)});
    OnMenuChanged();
}

// The platform operations that these backends share; each backend adds its start-up, the
// dialog it makes (DlgCreateWindow) and its images (LoadBitmap).

INT_PTR CPlatform::RunModal(CDialog* pDlg, const CResDialog& tmpl, HWND hOwner)
{
    if (!pDlg)
        return -1;
    // An hOwner that is null or not a dialog gives a dialog without an owner. The window object
    // lives only for this call, so handles to it and its controls must not be used after it
    // returns.
    std::unique_ptr<CDlgWindow> pWindow = DlgCreateWindow(pDlg, tmpl, DialogOf(hOwner));
    return pWindow ? pWindow->RunModal() : -1;
}

void CPlatform::EndModal(HWND hDlg, INT_PTR nResult)
{
    if (CDlgWindow* p = DialogOf(hDlg))
        p->End(nResult);
}

bool CPlatform::IsDialogMessage(HWND hDlg, MSG* pMsg)
{
    CDlgWindow* p = DialogOf(hDlg);
    return p && pMsg && p->HandleKey(*pMsg);
}

// The kind of node behind the handle selects the behaviour: a control answers the check and image
// messages, a tooltip passes relayed mouse messages to its dialog, and a dialog uses DefaultProc.
// A null handle gives 0.
LRESULT CPlatform::DefWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (CDlgControl* p = ControlOf(hWnd)) {
        switch (nMessage) {
        case BM_GETCHECK:
            return p->m_nCheck;
        case BM_SETCHECK:
            p->m_dialog.SetCheck(*p, static_cast<int>(wParam));
            return 0;
        case STM_SETIMAGE:
            return reinterpret_cast<LRESULT>(
                p->m_dialog.SetImage(*p, reinterpret_cast<HBITMAP>(lParam)));
        default:
            return 0;
        }
    }
    if (CDlgToolTip* p = NodeOf<CDlgToolTip>(hWnd, CDlgNode::Kind::ToolTip)) {
        if (nMessage == TTM_RELAYEVENT && lParam)
            p->m_dialog.OnRelayed(*reinterpret_cast<const MSG*>(lParam));
        return 0;
    }
    CDlgWindow* p = DialogOf(hWnd);
    return p ? p->DefaultProc(nMessage, wParam, lParam) : 0;
}

HWND CPlatform::GetDlgItem(HWND hDlg, int nID)
{
    CDlgWindow* p = DialogOf(hDlg);
    // Find's null for an unknown id passes through ToHwnd as a null handle.
    return p ? ToHwnd(p->Find(nID)) : nullptr;
}

void CPlatform::SetWindowText(HWND hWnd, std::string_view strText)
{
    if (CDlgControl* p = ControlOf(hWnd))
        p->m_dialog.SetText(*p, strText);
    else if (CDlgWindow* pDlg = DialogOf(hWnd))
        pDlg->SetCaption(strText);
}

std::string CPlatform::GetWindowText(HWND hWnd)
{
    if (CDlgControl* p = ControlOf(hWnd))
        return p->m_strText;
    if (CDlgWindow* pDlg = DialogOf(hWnd))
        return pDlg->Caption();
    return {};
}

void CPlatform::EnableWindow(HWND hWnd, bool bEnable)
{
    if (CDlgControl* p = ControlOf(hWnd))
        p->m_dialog.EnableControl(*p, bEnable);
    else if (CDlgWindow* pDlg = DialogOf(hWnd))
        pDlg->EnableDialog(bEnable);
}

bool CPlatform::IsWindowEnabled(HWND hWnd)
{
    if (CDlgControl* p = ControlOf(hWnd))
        return p->m_bEnabled;
    CDlgWindow* pDlg = DialogOf(hWnd);
    return pDlg && pDlg->IsDialogEnabled();
}

void CPlatform::SetAccessibleName(HWND hWnd, std::string_view strName)
{
    if (CDlgControl* p = ControlOf(hWnd))
        p->m_dialog.SetName(*p, strName);
}

void CPlatform::SetAccessibleDescription(HWND hWnd, std::string_view strDescription)
{
    if (CDlgControl* p = ControlOf(hWnd))
        p->m_dialog.SetDescription(*p, strDescription);
    else if (CDlgWindow* pDialog = DialogOf(hWnd))
        pDialog->SetDescription(strDescription);
}

void CPlatform::SetAccessibleStatus(HWND hWnd)
{
    CDlgControl* p = ControlOf(hWnd);
    // Only a text control can become a status region; for other handles the call does nothing.
    if (p && p->m_tmpl.m_kind == CtrlKind::Text)
        p->m_dialog.SetStatus(*p);
}

void CPlatform::Announce(HWND hWnd, std::string_view strText)
{
    if (CDlgControl* p = ControlOf(hWnd))
        p->m_dialog.Announce(*p, strText);
}

HWND CPlatform::GetFocus(HWND hDlg)
{
    CDlgWindow* p = DialogOf(hDlg);
    if (!p || p->GetFocusIndex() < 0)
        return nullptr;
    return ToHwnd(p->Controls()[static_cast<std::size_t>(p->GetFocusIndex())].get());
}

void CPlatform::GotoDlgCtrl(HWND hDlg, HWND hCtrl)
{
    CDlgWindow* p = DialogOf(hDlg);
    CDlgControl* pControl = ControlOf(hCtrl);
    // The control must belong to this dialog, because its index would name a different control in
    // another dialog's list.
    if (p && pControl && &pControl->m_dialog == p)
        p->GotoControl(pControl->m_nIndex);
}

bool CPlatform::IsIconic(HWND hWnd)
{
    CDlgWindow* p = DialogOf(hWnd);
    return p && p->IsIconic();
}

RECT CPlatform::GetClientRect(HWND hWnd)
{
    CDlgWindow* p = DialogOf(hWnd);
    return p ? p->GetClientRect() : RECT{0, 0, 0, 0};
}

int CPlatform::GetSystemMetrics(int nIndex)
{
    return nIndex == SM_CXICON || nIndex == SM_CYICON ? 32 : 0;
}

HMENU CPlatform::GetSystemMenu(HWND hWnd)
{
    // The backend shows the dialog's menu as it can; the dialog itself holds the items.
    CDlgWindow* p = DialogOf(hWnd);
    // The menu handle is the dialog's own window handle, which AppendMenu turns back into the
    // dialog. A template without WS_SYSMENU has no menu, so the caller gets null.
    return p && (p->Template().m_dwStyle & WS_SYSMENU) ? reinterpret_cast<HMENU>(hWnd) : nullptr;
}

bool CPlatform::AppendMenu(HMENU hMenu, UINT nFlags, UINT_PTR nID, std::string_view strText)
{
    CDlgWindow* p = DialogOf(reinterpret_cast<HWND>(hMenu));
    if (!p)
        return false;
    p->AppendMenuItem(nFlags, nID, strText);
    return true;
}

HWND CPlatform::CreateToolTip(HWND hOwner, DWORD /*dwStyle*/)
{
    CDlgWindow* p = DialogOf(hOwner);
    return p ? ToHwnd(p->CreateToolTip()) : nullptr;
}

bool CPlatform::AddTool(HWND hToolTip, HWND hTool, std::string_view strText)
{
    // The tip's text is stored on the control it describes; hToolTip is only checked to be a
    // tooltip.
    CDlgControl* pTool = ControlOf(hTool);
    if (!NodeOf<CDlgToolTip>(hToolTip, CDlgNode::Kind::ToolTip) || !pTool)
        return false;
    pTool->m_dialog.SetToolTip(*pTool, strText);
    return true;
}

HDC CPlatform::BeginPaint(HWND hWnd)
{
    CDlgWindow* p = DialogOf(hWnd);
    return p ? p->BeginPaint() : nullptr;
}

void CPlatform::EndPaint(HWND hWnd, HDC /*hDC*/)
{
    if (CDlgWindow* p = DialogOf(hWnd))
        p->EndPaint();
}

bool CPlatform::DrawIcon(HDC hDC, int x, int y, HICON hIcon)
{
    // The device context is read as a dialog handle, so hDC must be the dialog's own handle or
    // null; no other kind of context can be drawn on here.
    CDlgWindow* p = DialogOf(reinterpret_cast<HWND>(hDC));
    return p && hIcon && p->DrawIcon(x, y, hIcon);
}

HICON CPlatform::LoadIcon(int nID)
{
    if (!ResHasIcon(nID))
        return nullptr;
    // The handle is the address of the map's entry. A std::map doesn't move its entries when
    // others are added, so handles stay valid, and loading the same id again gives the same
    // handle.
    static std::map<int, CDlgIcon> s_icons;
    auto [it, bNew] = s_icons.try_emplace(nID, CDlgIcon{nID});
    return reinterpret_cast<HICON>(&it->second);
}

void CPlatform::DeleteBitmap(HBITMAP hBitmap)
{
    // The image must have been made with new, and no control should still show it: SetImage stores
    // only the handle. A null handle does nothing.
    delete reinterpret_cast<CDlgImage*>(hBitmap);
}
