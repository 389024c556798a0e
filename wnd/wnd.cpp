// The window layer's common part: message dispatch, windows, dialogs, controls and images.
#include "wnd.h"
#include "caption.h"
#include "platform.h"
#include "winapp.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

// Routes messages through static handler tables and passes the actual window work to CPlatform.
// SendMessage enters WindowProc, which tries the tables through OnWndMsg and falls back to
// DefWindowProc; a dialog takes WM_INITDIALOG before that and offers unclaimed commands to the
// application. Controls get their handles when DoDataExchange calls DDX_Control, which
// OnInitDialog sets off through UpdateData. A parent keeps plain pointers to such member objects
// in m_attached but owns the wrappers made by GetDlgItem. When DoModal's window has ended,
// OnWindowGone drops both and the handles.
BOOL CCmdTarget::DispatchFromMap(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const bool bCommand = nMessage == WM_COMMAND;
    // WM_COMMAND packs two values into wParam: 0x00020005 gives code 2 and id 5. For other
    // messages both stay 0 and are not compared.
    const UINT nCode = bCommand ? HIWORD(wParam) : 0;
    const UINT nID = bCommand ? LOWORD(wParam) : 0;
    // GetMessageMap is virtual, so the search starts at the object's own class and moves towards
    // its bases. The first match wins, which lets a derived class replace a base handler. An entry
    // with a null handler ends a table.
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfnHandler; ++pEntry) {
            if (pEntry->nMessage != nMessage)
                continue;
            if (bCommand && (pEntry->nCode != nCode || pEntry->nID != nID))
                continue;
            const LRESULT lResult = pEntry->pfnHandler(this, wParam, lParam);
            if (pResult)
                *pResult = lResult;
            return TRUE;
        }
    }
    return FALSE;
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The sole entry is the terminator and the base is null, so a search that gets here ends
    // without a match.
    static const AFX_MSGMAP_ENTRY s_entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP s_map = {nullptr, s_entries};
    return &s_map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

BOOL CString::LoadString(UINT nID)
{
    const char* psz = ResFindString(static_cast<int>(nID));
    // A missing string clears the previous text as well, so the caller never keeps a stale one
    // after FALSE.
    m_str = psz ? psz : "";
    return psz != nullptr;
}

void CString::Format(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    va_list argsCopy;
    // The measuring pass uses up args, so the writing pass needs a copy of its own.
    va_copy(argsCopy, args);
    const int nLength = std::vsnprintf(nullptr, 0, pszFormat, args);
    va_end(args);
    if (nLength < 0) {
        m_str.clear();
    } else {
        // The extra character is room for the terminator vsnprintf writes, and the resize drops it
        // again: "%d" with 42 measures 2, writes into 3 and ends with size 2.
        m_str.assign(static_cast<std::size_t>(nLength) + 1, '\0');
        std::vsnprintf(m_str.data(), m_str.size(), pszFormat, argsCopy);
        m_str.resize(static_cast<std::size_t>(nLength));
    }
    va_end(argsCopy);
}

namespace {
int s_nLiveImages = 0;
}

// Owns one platform bitmap on behalf of the CBitmap copies that share it. Copying is disabled so
// that the handle is deleted once and the live count stays in step.
class CBitmap::CImage {
public:
    CImage(HBITMAP hBitmap, UINT nID) : m_hBitmap(hBitmap), m_nID(nID) { ++s_nLiveImages; }
    ~CImage()
    {
        CPlatform::DeleteBitmap(m_hBitmap);
        --s_nLiveImages;
    }
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    HBITMAP m_hBitmap;
    UINT m_nID;
};

BOOL CBitmap::LoadBitmap(UINT nID)
{
    // The old image is let go first, so a failed load leaves the object empty.
    m_pImage.reset();
    if (!ResHasBitmap(static_cast<int>(nID)))
        return FALSE;
    HBITMAP hBitmap = CPlatform::LoadBitmap(static_cast<int>(nID));
    if (!hBitmap)
        return FALSE;
    m_pImage = std::make_shared<CImage>(hBitmap, nID);
    return TRUE;
}

HBITMAP CBitmap::GetSafeHandle() const
{
    return m_pImage ? m_pImage->m_hBitmap : nullptr;
}

UINT CBitmap::GetResourceID() const
{
    return m_pImage ? m_pImage->m_nID : 0;
}

int CBitmap::GetLiveCount()
{
    return s_nLiveImages;
}

// Defaulted here because m_pSystemMenu must delete a CMenu, which is only forward declared where
// CWnd is defined.
CWnd::~CWnd() = default;

void CWnd::SetWindowText(std::string_view strText)
{
    CPlatform::SetWindowText(m_hWnd, strText);
}

CString CWnd::GetWindowText() const
{
    return CString(CPlatform::GetWindowText(m_hWnd));
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    // The state has to be read before it is changed. An object without a window counts as not
    // disabled.
    const bool bWasDisabled = m_hWnd && !CPlatform::IsWindowEnabled(m_hWnd);
    CPlatform::EnableWindow(m_hWnd, bEnable != FALSE);
    return bWasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    return CPlatform::IsWindowEnabled(m_hWnd);
}

// What screen readers are handed is one line: backends get the text as spoken.
void CWnd::SetAccessibleName(std::string_view strName)
{
    CPlatform::SetAccessibleName(m_hWnd, SpokenText(strName));
}

void CWnd::SetAccessibleDescription(std::string_view strDescription)
{
    CPlatform::SetAccessibleDescription(m_hWnd, SpokenText(strDescription));
}

void CWnd::SetAccessibleStatus()
{
    CPlatform::SetAccessibleStatus(m_hWnd);
}

void CWnd::Announce(std::string_view strText)
{
    CPlatform::Announce(m_hWnd, SpokenText(strText));
}

CWnd* CWnd::GetDlgItem(int nID)
{
    // Member objects come first, then wrappers made earlier, so repeated calls for one id give the
    // same object.
    for (CWnd* pChild : m_attached)
        if (pChild->m_nDlgCtrlID == nID)
            return pChild;
    for (const auto& pWrapper : m_wrappers)
        if (pWrapper->m_nDlgCtrlID == nID)
            return pWrapper.get();
    HWND hChild = CPlatform::GetDlgItem(m_hWnd, nID);
    if (!hChild)
        return nullptr;
    auto pWrapper = std::make_unique<CWnd>();
    pWrapper->m_hWnd = hChild;
    pWrapper->m_nDlgCtrlID = nID;
    // The vector holds pointers, so its growth does not move wrappers that callers already have.
    m_wrappers.push_back(std::move(pWrapper));
    return m_wrappers.back().get();
}

CMenu* CWnd::GetSystemMenu(BOOL /*bRevert*/)
{
    HMENU hMenu = CPlatform::GetSystemMenu(m_hWnd);
    if (!hMenu)
        return nullptr;
    if (!m_pSystemMenu)
        m_pSystemMenu = std::make_unique<CMenu>();
    // The CMenu object is reused, but its handle is refreshed on each successful call.
    m_pSystemMenu->m_hMenu = hMenu;
    return m_pSystemMenu.get();
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

BOOL CWnd::IsIconic() const
{
    return CPlatform::IsIconic(m_hWnd);
}

void CWnd::GetClientRect(RECT* pRect) const
{
    *pRect = CPlatform::GetClientRect(m_hWnd);
}

LRESULT CWnd::SendMessage(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    // Calls the object directly, so its own handlers see the message before the platform does.
    return WindowProc(nMessage, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    const CCurrentMsg current{nMessage, wParam, lParam};
    const CCurrentMsg* pOuter = m_pCurrentMsg;
    // Points into this stack frame and is put back below. A handler that sends this window another
    // message can therefore still call Default() for its own.
    m_pCurrentMsg = &current;
    LRESULT lResult = 0;
    if (!OnWndMsg(nMessage, wParam, lParam, &lResult))
        lResult = DefWindowProc(nMessage, wParam, lParam);
    m_pCurrentMsg = pOuter;
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return DispatchFromMap(nMessage, wParam, lParam, pResult);
}

LRESULT CWnd::Default()
{
    if (!m_pCurrentMsg)
        return 0;
    // Uses the parameters as they arrived, even if the handler has changed its copies.
    return DefWindowProc(m_pCurrentMsg->nMessage, m_pCurrentMsg->wParam, m_pCurrentMsg->lParam);
}

LRESULT CWnd::DefWindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    return CPlatform::DefWindowProc(m_hWnd, nMessage, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG* /*pMsg*/)
{
    return FALSE;
}

void CWnd::WinHelp(DWORD_PTR /*dwData*/, UINT /*nCmd*/) {}

void CWnd::DoDataExchange(CDataExchange* /*pDX*/) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    // Both directions run the same DoDataExchange; the flag tells it whether to save from the
    // controls or to fill them.
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CWnd::SubclassWindow(HWND hWnd, int nDlgCtrlID)
{
    // Refusing a null handle also covers DDX_Control for a missing child: the control stays
    // unbound and is not added to m_attached.
    if (m_hWnd || !hWnd)
        return FALSE;
    m_hWnd = hWnd;
    m_nDlgCtrlID = nDlgCtrlID;
    return TRUE;
}

void CWnd::OnWindowGone()
{
    // Children are told through the virtual call, so a CStatic also releases its image. Member
    // objects are merely forgotten, while wrappers are destroyed: pointers from GetDlgItem end
    // here.
    for (CWnd* pChild : m_attached)
        pChild->OnWindowGone();
    m_attached.clear();
    m_wrappers.clear();
    m_pSystemMenu.reset();
    m_hWnd = nullptr;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;
    CWnd* pDlg = pDX->m_pDlgWnd;
    if (rControl.SubclassWindow(CPlatform::GetDlgItem(pDlg->m_hWnd, nIDC), nIDC)) {
        // A wrapper handed out earlier for this child gives way to the member object.
        std::erase_if(pDlg->m_wrappers, [nIDC](const auto& p) { return p->m_nDlgCtrlID == nIDC; });
        pDlg->m_attached.push_back(&rControl);
    }
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY s_entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP s_map = {&CCmdTarget::GetThisMessageMap, s_entries};
    return &s_map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

INT_PTR CDialog::DoModal()
{
    const CResDialog* pTemplate = ResFindDialog(static_cast<int>(m_nIDTemplate));
    if (!pTemplate)
        return -1;
    // Without a parent the main window owns the dialog, unless this is the main window.
    CWnd* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    HWND hOwner = pOwner && pOwner != this ? pOwner->m_hWnd : nullptr;
    const INT_PTR nResult = CPlatform::RunModal(this, *pTemplate, hOwner);
    // Also frees the member controls for another DoModal, since SubclassWindow refuses an object
    // that still has a handle.
    OnWindowGone();
    // Otherwise AfxGetMainWnd would go on offering a closed dialog as the owner of later ones.
    if (CWinApp* pApp = AfxGetApp(); pApp && pApp->m_pMainWnd == this)
        pApp->m_pMainWnd = nullptr;
    return nResult;
}

CWnd* CDialog::GetFocusCtrl()
{
    HWND hFocus = CPlatform::GetFocus(m_hWnd);
    if (!hFocus)
        return nullptr;
    for (CWnd* pChild : m_attached)
        if (pChild->m_hWnd == hFocus)
            return pChild;
    for (const auto& pWrapper : m_wrappers)
        if (pWrapper->m_hWnd == hFocus)
            return pWrapper.get();
    return nullptr;
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl && pWndCtrl->m_hWnd)
        CPlatform::GotoDlgCtrl(m_hWnd, pWndCtrl->m_hWnd);
}

void CDialog::EndDialog(int nResult)
{
    CPlatform::EndModal(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    // Member controls bound by DDX_Control have no window before this call, so an override that
    // uses them must call the base first.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // Data is exchanged before EndDialog, while the controls can still be read.
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    return CPlatform::IsDialogMessage(m_hWnd, pMsg);
}

LRESULT CDialog::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    // Bypasses the message map and leaves m_pCurrentMsg unset, so Default() has no WM_INITDIALOG
    // to repeat.
    if (nMessage == WM_INITDIALOG)
        return OnInitDialog();
    return CWnd::WindowProc(nMessage, wParam, lParam);
}

BOOL CDialog::OnWndMsg(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CWnd::OnWndMsg(nMessage, wParam, lParam, pResult))
        return TRUE;
    // Commands that no map of the dialog takes go on to the application (F1's help command).
    CWinApp* pApp = AfxGetApp();
    return nMessage == WM_COMMAND && pApp &&
           pApp->DispatchFromMap(nMessage, wParam, lParam, pResult);
}

void CStatic::SetBitmap(const CBitmap& bitmap)
{
    // The new image is put up before the old one is let go, so the control never shows a
    // released image.
    SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.GetSafeHandle()));
    m_bitmap = bitmap;
}

void CStatic::OnWindowGone()
{
    // Gives up this control's share; the image itself goes with its last copy.
    m_bitmap = CBitmap();
    CWnd::OnWindowGone();
}

int CButton::GetCheck() const
{
    // Asks the platform directly, so handlers in the button's map do not see the query, whereas
    // SetCheck goes through them.
    return static_cast<int>(CPlatform::DefWindowProc(m_hWnd, BM_GETCHECK, 0, 0));
}

void CButton::SetCheck(int nCheck)
{
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    if (m_hWnd || !pParentWnd)
        return FALSE;
    m_hWnd = CPlatform::CreateToolTip(pParentWnd->m_hWnd, dwStyle);
    if (!m_hWnd)
        return FALSE;
    // Lets the parent's OnWindowGone clear this handle too, after which Create can be used again.
    pParentWnd->m_attached.push_back(this);
    return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, std::string_view strText)
{
    return pWnd && CPlatform::AddTool(m_hWnd, pWnd->m_hWnd, strText);
}

void CToolTipCtrl::RelayEvent(MSG* pMsg)
{
    SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, std::string_view strNewItem)
{
    return CPlatform::AppendMenu(m_hMenu, nFlags, nIDNewItem, strNewItem);
}

// Painting lasts as long as this object: the destructor ends what BeginPaint began. pWnd must not
// be null and must keep its handle until then.
CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd), m_hDC(CPlatform::BeginPaint(pWnd->m_hWnd)) {}

CPaintDC::~CPaintDC()
{
    CPlatform::EndPaint(m_pWnd->m_hWnd, m_hDC);
}

BOOL CPaintDC::DrawIcon(int x, int y, HICON hIcon)
{
    return CPlatform::DrawIcon(m_hDC, x, y, hIcon);
}

#if !defined(_WIN32)
int GetSystemMetrics(int nIndex)
{
    return CPlatform::GetSystemMetrics(nIndex);
}
#endif
