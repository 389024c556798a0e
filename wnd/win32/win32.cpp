// The Win32 backend: real dialogs from the compiled resource script, driven by the dialog manager.
//
// The layer's texts are UTF-8; every call here goes to the wide functions, so the Japanese
// texts show on any system code page. No manifest asks for version 6 of the common controls:
// the program keeps the classic look of its templates.
#include "placement.h"
#include "platform.h"
#include "wnd.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One dialog while RunModal runs it.
struct CModal {
    CDialog* m_pDlg = nullptr;
    HWND m_hWnd = nullptr;               // set by WM_INITDIALOG, cleared by WM_NCDESTROY
    WNDPROC m_pfnDialogProc = nullptr;   // the dialog class's procedure: default processing
    bool m_bCentre = false;
    bool m_bEnded = false;
    INT_PTR m_nResult = -1;
};

std::vector<CModal*> s_modals;       // open dialogs, innermost last
std::vector<PAINTSTRUCT> s_paints;   // BeginPaint without its EndPaint yet

HINSTANCE Module()
{
    return ::GetModuleHandleW(nullptr);
}

CModal* ModalOf(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    for (CModal* p : s_modals)
        if (p->m_hWnd == hWnd)
            return p;
    return nullptr;
}

std::wstring Widen(std::string_view str)
{
    if (str.empty())
        return {};
    const int nSource = static_cast<int>(str.size());
    const int nWide = ::MultiByteToWideChar(CP_UTF8, 0, str.data(), nSource, nullptr, 0);
    std::wstring wstr(static_cast<std::size_t>(std::max(nWide, 0)), L'\0');
    if (nWide > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, str.data(), nSource, wstr.data(), nWide);
    return wstr;
}

std::string Narrow(std::wstring_view wstr)
{
    if (wstr.empty())
        return {};
    const int nSource = static_cast<int>(wstr.size());
    const int nBytes =
        ::WideCharToMultiByte(CP_UTF8, 0, wstr.data(), nSource, nullptr, 0, nullptr, nullptr);
    std::string str(static_cast<std::size_t>(std::max(nBytes, 0)), '\0');
    if (nBytes > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wstr.data(), nSource, str.data(), nBytes, nullptr,
                              nullptr);
    return str;
}

bool IsInputMessage(UINT nMessage)
{
    return (nMessage >= WM_KEYFIRST && nMessage <= WM_KEYLAST) ||
           (nMessage >= WM_MOUSEFIRST && nMessage <= WM_MOUSELAST);
}

// A template at (0, 0) asks for a window centred over its owner, or on the work area when it
// has none (or the owner cannot be seen); it is kept inside the work area either way.
void Centre(HWND hDlg)
{
    HWND hOwner = ::GetWindow(hDlg, GW_OWNER);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(::MonitorFromWindow(hOwner ? hOwner : hDlg, MONITOR_DEFAULTTONEAREST),
                           &info))
        return;
    RECT rcOwner;
    const bool bAroundOwner = hOwner && ::IsWindowVisible(hOwner) && !::IsIconic(hOwner) &&
                              ::GetWindowRect(hOwner, &rcOwner);
    RECT rcDlg;
    ::GetWindowRect(hDlg, &rcDlg);
    const POINT origin = CentredOrigin(rcDlg.right - rcDlg.left, rcDlg.bottom - rcDlg.top,
                                       bAroundOwner ? &rcOwner : nullptr, info.rcWork);
    ::SetWindowPos(hDlg, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Every message of the dialog window goes through the object, as the layer's message maps
// expect; what the object leaves to default processing reaches the dialog class's procedure
// through CPlatform::DefWindowProc.
LRESULT CALLBACK DialogWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    CModal* pModal = ModalOf(hWnd);
    if (!pModal)
        return ::DefDlgProcW(hWnd, nMessage, wParam, lParam);
    if (nMessage == WM_NCDESTROY) {
        WNDPROC pfnDialogProc = pModal->m_pfnDialogProc;
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnDialogProc));
        pModal->m_hWnd = nullptr;
        return ::CallWindowProcW(pfnDialogProc, hWnd, nMessage, wParam, lParam);
    }
    return pModal->m_pDlg->WindowProc(nMessage, wParam, lParam);
}

// The dialog procedure only hands the window over to the object: once the window procedure
// is replaced, default processing calls it again for every message, and FALSE lets the dialog
// manager do its own.
INT_PTR CALLBACK DialogProc(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage != WM_INITDIALOG)
        return FALSE;
    CModal* pModal = reinterpret_cast<CModal*>(lParam);
    pModal->m_hWnd = hDlg;
    pModal->m_pfnDialogProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hDlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DialogWindowProc)));
    pModal->m_pDlg->m_hWnd = hDlg;
    const LRESULT lFocus = pModal->m_pDlg->WindowProc(WM_INITDIALOG, wParam, lParam);
    if (pModal->m_bCentre && pModal->m_hWnd)
        Centre(hDlg);
    return lFocus != 0 ? TRUE : FALSE;
}

void RunLoop(CModal& modal)
{
    MSG msg;
    while (!modal.m_bEnded && modal.m_hWnd) {
        const BOOL bGot = ::GetMessageW(&msg, nullptr, 0, 0);
        if (bGot <= 0) {
            // WM_QUIT belongs to an outer loop: post it again for that one to see.
            if (bGot == 0)
                ::PostQuitMessage(static_cast<int>(msg.wParam));
            modal.m_nResult = -1;
            return;
        }
        HWND hDlg = modal.m_hWnd;
        const bool bOurs = msg.hwnd == hDlg || ::IsChild(hDlg, msg.hwnd);
        if (bOurs && IsInputMessage(msg.message) && modal.m_pDlg->PreTranslateMessage(&msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

}  // namespace

bool CPlatform::Startup()
{
    INITCOMMONCONTROLSEX init{};
    init.dwSize = sizeof init;
    init.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES;
    if (!::InitCommonControlsEx(&init)) {
        std::fputs("corvanta: the common controls (tooltips) cannot be set up\n", stderr);
        return false;
    }
    return true;
}

// The common controls need no clean-up.
void CPlatform::Shutdown() {}

INT_PTR CPlatform::RunModal(CDialog* pDlg, const CResDialog& tmpl, HWND hOwner)
{
    if (!pDlg)
        return -1;
    CModal modal;
    modal.m_pDlg = pDlg;
    modal.m_bCentre = tmpl.m_x == 0 && tmpl.m_y == 0;
    s_modals.push_back(&modal);

    // The owner is disabled before the dialog exists, so no click reaches it meanwhile.
    const bool bEnableOwner = hOwner && ::IsWindowEnabled(hOwner);
    if (bEnableOwner)
        ::EnableWindow(hOwner, FALSE);

    HWND hDlg = ::CreateDialogParamW(Module(), MAKEINTRESOURCEW(tmpl.m_nID), hOwner, &DialogProc,
                                     reinterpret_cast<LPARAM>(&modal));
    if (hDlg) {
        if (!modal.m_bEnded && !::IsWindowVisible(hDlg))
            ::ShowWindow(hDlg, SW_SHOWNORMAL);
        RunLoop(modal);
    }

    // Hidden first and the owner enabled before the window goes, so activation returns to the
    // owner rather than to some other program.
    if (modal.m_hWnd)
        ::SetWindowPos(modal.m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (bEnableOwner)
        ::EnableWindow(hOwner, TRUE);
    if (modal.m_hWnd) {
        if (hOwner && ::GetActiveWindow() == modal.m_hWnd)
            ::SetActiveWindow(hOwner);
        ::DestroyWindow(modal.m_hWnd);
    }
    s_modals.erase(std::find(s_modals.begin(), s_modals.end(), &modal));
    return hDlg ? modal.m_nResult : -1;
}

void CPlatform::EndModal(HWND hDlg, INT_PTR nResult)
{
    if (CModal* p = ModalOf(hDlg); p && !p->m_bEnded) {
        p->m_bEnded = true;
        p->m_nResult = nResult;
        // A dialog ended from a sent message (another program's WM_COMMAND) would otherwise
        // wait in GetMessage for some unrelated posted message before its loop sees the end.
        ::PostMessageW(hDlg, WM_NULL, 0, 0);
    }
}

bool CPlatform::IsDialogMessage(HWND hDlg, MSG* pMsg)
{
    if (!hDlg || !pMsg)
        return false;
    // F1 is the framework's help command, sent to the dialog and routed on to the application.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1 && ::GetKeyState(VK_SHIFT) >= 0 &&
        ::GetKeyState(VK_CONTROL) >= 0) {
        ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0);
        return true;
    }
    return ::IsDialogMessageW(hDlg, pMsg) != FALSE;
}

LRESULT CPlatform::DefWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (CModal* p = ModalOf(hWnd))
        return ::CallWindowProcW(p->m_pfnDialogProc, hWnd, nMessage, wParam, lParam);
    // Controls and the tooltip keep their own window procedures.
    return hWnd ? ::SendMessageW(hWnd, nMessage, wParam, lParam) : 0;
}

HWND CPlatform::GetDlgItem(HWND hDlg, int nID)
{
    return hDlg ? ::GetDlgItem(hDlg, nID) : nullptr;
}

void CPlatform::SetWindowText(HWND hWnd, std::string_view strText)
{
    if (hWnd)
        ::SetWindowTextW(hWnd, Widen(strText).c_str());
}

std::string CPlatform::GetWindowText(HWND hWnd)
{
    if (!hWnd)
        return {};
    const int nLength = ::GetWindowTextLengthW(hWnd);
    if (nLength <= 0)
        return {};
    std::wstring wstr(static_cast<std::size_t>(nLength) + 1, L'\0');
    const int nCopied = ::GetWindowTextW(hWnd, wstr.data(), nLength + 1);
    wstr.resize(static_cast<std::size_t>(std::max(nCopied, 0)));
    return Narrow(wstr);
}

void CPlatform::EnableWindow(HWND hWnd, bool bEnable)
{
    if (hWnd)
        ::EnableWindow(hWnd, bEnable ? TRUE : FALSE);
}

bool CPlatform::IsWindowEnabled(HWND hWnd)
{
    return hWnd && ::IsWindowEnabled(hWnd);
}

// The system's accessibility names controls after their texts and leaves the rest unnamed, as
// the Windows program always has.
void CPlatform::SetAccessibleName(HWND /*hWnd*/, std::string_view /*strName*/) {}

bool CPlatform::IsIconic(HWND hWnd)
{
    return hWnd && ::IsIconic(hWnd);
}

RECT CPlatform::GetClientRect(HWND hWnd)
{
    RECT rect{0, 0, 0, 0};
    if (hWnd && !::GetClientRect(hWnd, &rect))
        rect = RECT{0, 0, 0, 0};
    return rect;
}

int CPlatform::GetSystemMetrics(int nIndex)
{
    return ::GetSystemMetrics(nIndex);
}

HMENU CPlatform::GetSystemMenu(HWND hWnd)
{
    return hWnd ? ::GetSystemMenu(hWnd, FALSE) : nullptr;
}

bool CPlatform::AppendMenu(HMENU hMenu, UINT nFlags, UINT_PTR nID, std::string_view strText)
{
    if (!hMenu)
        return false;
    if (nFlags & MF_SEPARATOR)
        return ::AppendMenuW(hMenu, nFlags, nID, nullptr) != FALSE;
    const std::wstring wstrText = Widen(strText);
    return ::AppendMenuW(hMenu, nFlags, nID, wstrText.c_str()) != FALSE;
}

HWND CPlatform::CreateToolTip(HWND hOwner, DWORD dwStyle)
{
    if (!hOwner)
        return nullptr;
    // An owned popup: the system destroys it together with its owner.
    return ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hOwner, nullptr,
                             Module(), nullptr);
}

bool CPlatform::AddTool(HWND hToolTip, HWND hTool, std::string_view strText)
{
    if (!hToolTip || !hTool)
        return false;
    std::wstring wstrText = Widen(strText);
    TOOLINFOW info{};
    // The size of the record that every version of the control understands.
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    // No TTF_SUBCLASS: the dialog relays the mouse moves itself (TTM_RELAYEVENT).
    info.uFlags = TTF_IDISHWND;
    info.hwnd = ::GetParent(hTool);
    info.uId = reinterpret_cast<UINT_PTR>(hTool);
    info.hinst = nullptr;
    info.lpszText = wstrText.data();  // the control keeps a copy
    return ::SendMessageW(hToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

HDC CPlatform::BeginPaint(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    PAINTSTRUCT paint{};
    HDC hDC = ::BeginPaint(hWnd, &paint);
    if (hDC)
        s_paints.push_back(paint);
    return hDC;
}

void CPlatform::EndPaint(HWND hWnd, HDC hDC)
{
    auto it = std::find_if(s_paints.begin(), s_paints.end(),
                           [hDC](const PAINTSTRUCT& paint) { return hDC && paint.hdc == hDC; });
    if (it == s_paints.end())
        return;
    ::EndPaint(hWnd, &*it);
    s_paints.erase(it);
}

bool CPlatform::DrawIcon(HDC hDC, int x, int y, HICON hIcon)
{
    return hDC && hIcon && ::DrawIcon(hDC, x, y, hIcon);
}

HICON CPlatform::LoadIcon(int nID)
{
    // The image of the system's icon size (SM_CXICON), shared by the system.
    return ::LoadIconW(Module(), MAKEINTRESOURCEW(nID));
}

HBITMAP CPlatform::LoadBitmap(int nID)
{
    return ::LoadBitmapW(Module(), MAKEINTRESOURCEW(nID));
}

void CPlatform::DeleteBitmap(HBITMAP hBitmap)
{
    if (hBitmap)
        ::DeleteObject(hBitmap);
}
