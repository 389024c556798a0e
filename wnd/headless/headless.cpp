// The headless backend: in-memory dialogs and controls that tests and tools drive and read.
#include "headless.h"

#include "dlgkeys.h"
#include "platform.h"
#include "wnd.h"

#include <deque>
#include <map>
#include <memory>

#if !defined(_WIN32)
using namespace ResStyle;  // on Windows the style names are the system's macros
#endif

namespace {

struct CNode {
    enum class Kind { Dialog, Control, ToolTip };
    explicit CNode(Kind kind) : m_kind(kind) {}
    virtual ~CNode() = default;
    Kind m_kind;
};

struct CImageNode {
    int m_nID;
};

struct CIconNode {
    int m_nID;
};

class CDialogNode;

struct CControlNode : CNode {
    CControlNode(const CResControl& tmpl, CDialogNode* pDialog)
        : CNode(Kind::Control), m_tmpl(tmpl), m_strText(tmpl.m_pszText),
          m_bEnabled(!(tmpl.m_dwStyle & WS_DISABLED)), m_pDialog(pDialog)
    {
    }
    const CResControl& m_tmpl;
    std::string m_strText;
    bool m_bEnabled;
    int m_nCheck = BST_UNCHECKED;
    HBITMAP m_hImage = nullptr;
    std::string m_strToolTip;
    CDialogNode* m_pDialog;
};

struct CToolTipNode : CNode {
    CToolTipNode() : CNode(Kind::ToolTip) {}
    std::map<UINT, int> m_relayed;
};

HWND ToHwnd(CNode* p)
{
    return reinterpret_cast<HWND>(p);
}

CNode* FromHwnd(HWND h)
{
    return reinterpret_cast<CNode*>(h);
}

template <class T>
T* As(HWND h, CNode::Kind kind)
{
    CNode* p = FromHwnd(h);
    return p && p->m_kind == kind ? static_cast<T*>(p) : nullptr;
}

std::deque<CHeadlessDriver> s_drivers;
std::vector<int> s_opened;

class CDialogNode : public CNode, public CHeadlessWindow {
public:
    CDialogNode(CDialog* pDlg, const CResDialog& tmpl, CDialogNode* pOwner)
        : CNode(Kind::Dialog), m_pDlg(pDlg), m_tmpl(tmpl), m_strCaption(tmpl.m_pszCaption),
          m_pOwner(pOwner), m_nClientWidth((tmpl.m_cx * 6 + 2) / 4),
          m_nClientHeight((tmpl.m_cy * 12 + 4) / 8)
    {
        for (int i = 0; i < tmpl.m_nControls; ++i)
            m_controls.push_back(std::make_unique<CControlNode>(tmpl.m_pControls[i], this));
    }

    int GetTemplateID() const override { return m_tmpl.m_nID; }
    std::string GetCaption() const override { return m_strCaption; }
    bool IsEnded() const override { return m_bEnded; }
    INT_PTR GetResult() const override { return m_nResult; }
    bool IsWindowEnabled() const override { return m_bEnabled; }

    bool HasControl(int nID) const override { return Find(nID) != nullptr; }
    std::string GetText(int nID) const override
    {
        const CControlNode* p = Find(nID);
        return p ? p->m_strText : std::string();
    }
    bool IsEnabled(int nID) const override
    {
        const CControlNode* p = Find(nID);
        return p && p->m_bEnabled;
    }
    bool IsChecked(int nID) const override
    {
        const CControlNode* p = Find(nID);
        return p && p->m_nCheck == BST_CHECKED;
    }
    UINT GetImageID(int nID) const override
    {
        const CControlNode* p = Find(nID);
        return p && p->m_hImage ? static_cast<UINT>(reinterpret_cast<CImageNode*>(p->m_hImage)->m_nID) : 0;
    }
    std::string GetToolTip(int nID) const override
    {
        const CControlNode* p = Find(nID);
        return p ? p->m_strToolTip : std::string();
    }
    int GetFocusID() const override
    {
        return m_nFocus >= 0 ? m_controls[static_cast<std::size_t>(m_nFocus)]->m_tmpl.m_nID : 0;
    }
    std::vector<int> GetControlIDs() const override
    {
        std::vector<int> ids;
        for (const auto& p : m_controls)
            ids.push_back(p->m_tmpl.m_nID);
        return ids;
    }
    std::vector<CHeadlessMenuItem> GetSystemMenuItems() const override { return m_menu; }
    int GetIconID(bool bBig) const override
    {
        HICON h = bBig ? m_hBigIcon : m_hSmallIcon;
        return h ? reinterpret_cast<CIconNode*>(h)->m_nID : 0;
    }
    int GetRelayedCount(UINT nMessage) const override
    {
        if (!m_pToolTip)
            return 0;
        auto it = m_pToolTip->m_relayed.find(nMessage);
        return it == m_pToolTip->m_relayed.end() ? 0 : it->second;
    }

    void Click(int nID) override
    {
        CControlNode* p = Find(nID);
        if (!p || m_bEnded)
            return;
        MouseMove(nID);
        if (!p->m_bEnabled || !m_bEnabled || m_bEnded)
            return;
        if (Offer(ToHwnd(p), WM_LBUTTONDOWN, 0) || Offer(ToHwnd(p), WM_LBUTTONUP, 0))
            return;
        Activate(IndexOf(p));
    }
    void MouseMove(int nID) override
    {
        if (CControlNode* p = Find(nID); p && !m_bEnded)
            Offer(ToHwnd(p), WM_MOUSEMOVE, 0);
    }
    void Key(UINT vk, bool bShift, bool bAlt) override
    {
        if (m_bEnded || !m_bEnabled)
            return;
        m_bShift = bShift;
        m_bAlt = bAlt;
        HWND hTarget = m_nFocus >= 0 ? ToHwnd(m_controls[static_cast<std::size_t>(m_nFocus)].get())
                                     : ToHwnd(this);
        Offer(hTarget, bAlt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk);
        m_bShift = m_bAlt = false;
    }
    void SysCommand(UINT nID) override
    {
        if (!m_bEnded && m_bEnabled)
            m_pDlg->WindowProc(WM_SYSCOMMAND, nID, 0);
    }
    void Close() override { SysCommand(SC_CLOSE); }

    void SetIconic(bool bIconic) override { m_bIconic = bIconic; }
    void SetClientSize(int cx, int cy) override
    {
        m_nClientWidth = cx;
        m_nClientHeight = cy;
    }
    std::optional<POINT> Paint() override
    {
        m_drawnAt.reset();
        if (!m_bEnded)
            m_pDlg->WindowProc(WM_PAINT, 0, 0);
        return m_drawnAt;
    }
    int GetIconEraseCount() const override { return m_nIconErase; }

    // Backend side.
    CControlNode* Find(int nID) const
    {
        for (const auto& p : m_controls)
            if (p->m_tmpl.m_nID == nID)
                return p.get();
        return nullptr;
    }
    int IndexOf(const CControlNode* p) const
    {
        for (std::size_t i = 0; i < m_controls.size(); ++i)
            if (m_controls[i].get() == p)
                return static_cast<int>(i);
        return -1;
    }
    // Gives the dialog first look at an input message; true when it took it.
    bool Offer(HWND hTarget, UINT nMessage, WPARAM wParam)
    {
        MSG msg{hTarget, nMessage, wParam, 0, 0, {0, 0}};
        return m_pDlg->PreTranslateMessage(&msg) != FALSE;
    }
    // A click on control i, by mouse or key: the focus moves there, a box toggles.
    void Activate(int i)
    {
        CControlNode* p = m_controls[static_cast<std::size_t>(i)].get();
        if (p->m_tmpl.m_kind != CtrlKind::PushButton && p->m_tmpl.m_kind != CtrlKind::CheckBox)
            return;
        m_nFocus = i;
        if (p->m_tmpl.m_kind == CtrlKind::CheckBox)
            p->m_nCheck = p->m_nCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        m_pDlg->WindowProc(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(p->m_tmpl.m_nID), BN_CLICKED),
                           reinterpret_cast<LPARAM>(ToHwnd(p)));
    }
    std::vector<CDlgKeyControl> KeyControls() const
    {
        std::vector<CDlgKeyControl> controls;
        for (const auto& p : m_controls)
            controls.push_back(KeyControlOf(p->m_tmpl, p->m_bEnabled, p->m_tmpl.m_pszText));
        return controls;
    }
    bool HandleKey(const MSG& msg)
    {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
            return false;
        const CDlgKeyResult r =
            DecideDialogKey(KeyControls(), m_nFocus, static_cast<UINT>(msg.wParam), m_bShift, m_bAlt);
        switch (r.m_action) {
        case DlgKeyAction::None:
            return false;
        case DlgKeyAction::Swallow:
            break;
        case DlgKeyAction::Focus:
            m_nFocus = r.m_nIndex;
            break;
        case DlgKeyAction::Click:
            Activate(r.m_nIndex);
            break;
        case DlgKeyAction::Command:
            m_pDlg->WindowProc(WM_COMMAND, MAKEWPARAM(r.m_nCommand, BN_CLICKED), 0);
            break;
        case DlgKeyAction::SysCommand:
            m_pDlg->WindowProc(WM_SYSCOMMAND, r.m_nCommand, 0);
            break;
        }
        return true;
    }

    CDialog* m_pDlg;
    const CResDialog& m_tmpl;
    std::string m_strCaption;
    CDialogNode* m_pOwner;
    std::vector<std::unique_ptr<CControlNode>> m_controls;
    std::unique_ptr<CToolTipNode> m_pToolTip;
    std::vector<CHeadlessMenuItem> m_menu;
    int m_nFocus = -1;
    bool m_bEnded = false;
    INT_PTR m_nResult = -1;
    bool m_bEnabled = true;
    bool m_bShift = false;
    bool m_bAlt = false;
    HICON m_hBigIcon = nullptr;
    HICON m_hSmallIcon = nullptr;
    bool m_bIconic = false;
    int m_nClientWidth;
    int m_nClientHeight;
    std::optional<POINT> m_drawnAt;
    int m_nIconErase = 0;
};

CDialogNode* DialogOf(HWND h)
{
    return As<CDialogNode>(h, CNode::Kind::Dialog);
}

}  // namespace

void HeadlessQueueDriver(CHeadlessDriver driver)
{
    s_drivers.push_back(std::move(driver));
}

void HeadlessClearDrivers()
{
    s_drivers.clear();
    s_opened.clear();
}

const std::vector<int>& HeadlessOpenedDialogs()
{
    return s_opened;
}

bool CPlatform::Startup()
{
    return true;
}

void CPlatform::Shutdown() {}

INT_PTR CPlatform::RunModal(CDialog* pDlg, const CResDialog& tmpl, HWND hOwner)
{
    CDialogNode* pOwner = DialogOf(hOwner);
    auto pNode = std::make_unique<CDialogNode>(pDlg, tmpl, pOwner);
    s_opened.push_back(tmpl.m_nID);
    const bool bOwnerWasEnabled = pOwner && pOwner->m_bEnabled;
    if (pOwner)
        pOwner->m_bEnabled = false;
    pDlg->m_hWnd = ToHwnd(pNode.get());
    if (pDlg->WindowProc(WM_INITDIALOG, 0, 0))
        pNode->m_nFocus = FirstTabStop(pNode->KeyControls());
    if (!pNode->m_bEnded) {
        if (s_drivers.empty()) {
            pNode->Key(VK_ESCAPE, false, false);
        } else {
            CHeadlessDriver driver = std::move(s_drivers.front());
            s_drivers.pop_front();
            driver(*pNode);
        }
    }
    if (pOwner && bOwnerWasEnabled)
        pOwner->m_bEnabled = true;
    return pNode->m_bEnded ? pNode->m_nResult : -1;
}

void CPlatform::EndModal(HWND hDlg, INT_PTR nResult)
{
    if (CDialogNode* p = DialogOf(hDlg); p && !p->m_bEnded) {
        p->m_bEnded = true;
        p->m_nResult = nResult;
    }
}

bool CPlatform::IsDialogMessage(HWND hDlg, MSG* pMsg)
{
    CDialogNode* p = DialogOf(hDlg);
    return p && pMsg && p->HandleKey(*pMsg);
}

LRESULT CPlatform::DefWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (CControlNode* p = As<CControlNode>(hWnd, CNode::Kind::Control)) {
        switch (nMessage) {
        case BM_GETCHECK:
            return p->m_nCheck;
        case BM_SETCHECK:
            p->m_nCheck = static_cast<int>(wParam);
            return 0;
        case STM_SETIMAGE: {
            HBITMAP hOld = p->m_hImage;
            p->m_hImage = reinterpret_cast<HBITMAP>(lParam);
            return reinterpret_cast<LRESULT>(hOld);
        }
        default:
            return 0;
        }
    }
    if (CToolTipNode* p = As<CToolTipNode>(hWnd, CNode::Kind::ToolTip)) {
        if (nMessage == TTM_RELAYEVENT && lParam)
            ++p->m_relayed[reinterpret_cast<const MSG*>(lParam)->message];
        return 0;
    }
    CDialogNode* p = DialogOf(hWnd);
    if (!p)
        return 0;
    switch (nMessage) {
    case WM_SETICON: {
        HICON& hSlot = wParam == static_cast<WPARAM>(ICON_BIG) ? p->m_hBigIcon : p->m_hSmallIcon;
        HICON hOld = hSlot;
        hSlot = reinterpret_cast<HICON>(lParam);
        return reinterpret_cast<LRESULT>(hOld);
    }
    case WM_ICONERASEBKGND:
        ++p->m_nIconErase;
        return 1;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE)
            p->m_pDlg->WindowProc(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    default:
        return 0;
    }
}

HWND CPlatform::GetDlgItem(HWND hDlg, int nID)
{
    CDialogNode* p = DialogOf(hDlg);
    return p ? ToHwnd(p->Find(nID)) : nullptr;
}

void CPlatform::SetWindowText(HWND hWnd, std::string_view strText)
{
    if (CControlNode* p = As<CControlNode>(hWnd, CNode::Kind::Control))
        p->m_strText = strText;
    else if (CDialogNode* pDlg = DialogOf(hWnd))
        pDlg->m_strCaption = strText;
}

std::string CPlatform::GetWindowText(HWND hWnd)
{
    if (CControlNode* p = As<CControlNode>(hWnd, CNode::Kind::Control))
        return p->m_strText;
    if (CDialogNode* pDlg = DialogOf(hWnd))
        return pDlg->m_strCaption;
    return {};
}

void CPlatform::EnableWindow(HWND hWnd, bool bEnable)
{
    if (CControlNode* p = As<CControlNode>(hWnd, CNode::Kind::Control))
        p->m_bEnabled = bEnable;
    else if (CDialogNode* pDlg = DialogOf(hWnd))
        pDlg->m_bEnabled = bEnable;
}

bool CPlatform::IsWindowEnabled(HWND hWnd)
{
    if (CControlNode* p = As<CControlNode>(hWnd, CNode::Kind::Control))
        return p->m_bEnabled;
    CDialogNode* pDlg = DialogOf(hWnd);
    return pDlg && pDlg->m_bEnabled;
}

bool CPlatform::IsIconic(HWND hWnd)
{
    CDialogNode* p = DialogOf(hWnd);
    return p && p->m_bIconic;
}

RECT CPlatform::GetClientRect(HWND hWnd)
{
    CDialogNode* p = DialogOf(hWnd);
    return p ? RECT{0, 0, p->m_nClientWidth, p->m_nClientHeight} : RECT{0, 0, 0, 0};
}

int CPlatform::GetSystemMetrics(int nIndex)
{
    return nIndex == SM_CXICON || nIndex == SM_CYICON ? 32 : 0;
}

HMENU CPlatform::GetSystemMenu(HWND hWnd)
{
    CDialogNode* p = DialogOf(hWnd);
    return p && (p->m_tmpl.m_dwStyle & WS_SYSMENU) ? reinterpret_cast<HMENU>(p) : nullptr;
}

bool CPlatform::AppendMenu(HMENU hMenu, UINT nFlags, UINT_PTR nID, std::string_view strText)
{
    CDialogNode* p = reinterpret_cast<CDialogNode*>(hMenu);
    if (!p)
        return false;
    p->m_menu.push_back({nFlags, nID, std::string(strText)});
    return true;
}

HWND CPlatform::CreateToolTip(HWND hOwner, DWORD /*dwStyle*/)
{
    CDialogNode* p = DialogOf(hOwner);
    if (!p)
        return nullptr;
    p->m_pToolTip = std::make_unique<CToolTipNode>();
    return ToHwnd(p->m_pToolTip.get());
}

bool CPlatform::AddTool(HWND hToolTip, HWND hTool, std::string_view strText)
{
    CControlNode* pTool = As<CControlNode>(hTool, CNode::Kind::Control);
    if (!As<CToolTipNode>(hToolTip, CNode::Kind::ToolTip) || !pTool)
        return false;
    pTool->m_strToolTip = strText;
    return true;
}

HDC CPlatform::BeginPaint(HWND hWnd)
{
    return reinterpret_cast<HDC>(DialogOf(hWnd));
}

void CPlatform::EndPaint(HWND /*hWnd*/, HDC /*hDC*/) {}

bool CPlatform::DrawIcon(HDC hDC, int x, int y, HICON hIcon)
{
    CDialogNode* p = reinterpret_cast<CDialogNode*>(hDC);
    if (!p || !hIcon)
        return false;
    p->m_drawnAt = POINT{x, y};
    return true;
}

HICON CPlatform::LoadIcon(int nID)
{
    static std::map<int, CIconNode> s_icons;
    auto [it, bNew] = s_icons.try_emplace(nID, CIconNode{nID});
    return reinterpret_cast<HICON>(&it->second);
}

HBITMAP CPlatform::LoadBitmap(int nID)
{
    return reinterpret_cast<HBITMAP>(new CImageNode{nID});
}

void CPlatform::DeleteBitmap(HBITMAP hBitmap)
{
    delete reinterpret_cast<CImageNode*>(hBitmap);
}
