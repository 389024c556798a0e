// The Win32 backend: real dialogs from the compiled resource script, driven by the dialog manager.
//
// The layer's texts are UTF-8; every call here goes to the wide functions, so the Japanese
// texts show on any system code page. The manifest asks for per-monitor DPI awareness but not
// for version 6 of the common controls: the program keeps the classic look of its templates.
// Above 96 DPI the image controls show the program's image source's drawing for that DPI in
// place of the 1x resource images.
#include "dlgkeys.h"
#include "placement.h"
#include "platform.h"
#include "winaccess.h"
#include "winapp.h"
#include "windpi.h"
#include "wintext.h"
#include "wnd.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// One dialog while RunModal runs it.
struct CModal {
    CDialog* m_pDlg = nullptr;
    HWND m_hWnd = nullptr;              // set by WM_INITDIALOG, cleared by WM_NCDESTROY
    WNDPROC m_pfnDialogProc = nullptr;  // the dialog class's procedure: default processing
    const CResDialog* m_pTmpl = nullptr;
    bool m_bCentre = false;
    bool m_bEnded = false;
    INT_PTR m_nResult = -1;
};

std::vector<CModal*> s_modals;      // open dialogs, innermost last
std::vector<PAINTSTRUCT> s_paints;  // BeginPaint without its EndPaint yet

std::map<HBITMAP, int> s_bitmapIDs;  // resource id of each image LoadBitmap made
std::map<HWND, int> s_shownIDs;      // resource id of the image each control shows
// Images for a DPI other than 96, and the 1x images a control returns to on a move back to
// 96 DPI: made once, kept until Shutdown.
std::map<std::pair<int, UINT>, HBITMAP> s_dpiImages;

std::map<HICON, int> s_iconIDs;  // resource id of each icon LoadIcon gave
// The icons each dialog shows, by resource id: in its caption (ICON_BIG, ICON_SMALL) and in its
// icon controls, so that a move to another DPI can show them drawn for it.
std::map<std::pair<HWND, WPARAM>, int> s_captionIcons;
std::map<HWND, int> s_iconControls;
// The icons drawn by the image source, by resource id and size in pixels.
std::map<std::pair<int, int>, HICON> s_drawnIcons;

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
    ::SetWindowPos(hDlg, nullptr, origin.x, origin.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A 32-bit top-down DIB section holding image, null if it cannot be made.
HBITMAP ToBitmap(const CImagePixels& image)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.m_nWidth;
    info.bmiHeader.biHeight = -image.m_nHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hBitmap && pBits)
        std::copy(image.m_pixels.begin(), image.m_pixels.end(), static_cast<std::uint32_t*>(pBits));
    return hBitmap;
}

// An icon of image, opaque all over; null if it cannot be made.
HICON ToIcon(const CImagePixels& image)
{
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = ToBitmap(image);
    // Rows of a monochrome bitmap are padded to 16 bits; all clear, the colour image shows.
    const std::vector<BYTE> mask(
        static_cast<std::size_t>((image.m_nWidth + 15) / 16 * 2 * image.m_nHeight), 0);
    info.hbmMask = ::CreateBitmap(image.m_nWidth, image.m_nHeight, 1, 1, mask.data());
    HICON hIcon = info.hbmColor && info.hbmMask ? ::CreateIconIndirect(&info) : nullptr;
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
    return hIcon;
}

// Icon nID at nLogical pixels square for nDpi: at 96 DPI the resource's own image of that size,
// otherwise the image source's drawing for the DPI; null when there is none.
HICON IconFor(int nID, int nLogical, UINT nDpi)
{
    const int nPixels = ::MulDiv(nLogical, static_cast<int>(nDpi), 96);
    if (nDpi == 96)
        return static_cast<HICON>(
            ::LoadImageW(Module(), MAKEINTRESOURCEW(nID), IMAGE_ICON, nPixels, nPixels, LR_SHARED));
    auto [it, bNew] = s_drawnIcons.try_emplace({nID, nPixels}, nullptr);
    if (bNew) {
        CImagePixels image;
        if (AfxGetImagePixels(nID, nLogical, static_cast<int>(nDpi), image))
            it->second = ToIcon(image);
    }
    return it->second;
}

int CaptionIconSize(WPARAM nWhich)
{
    return nWhich == ICON_BIG ? 32 : 16;
}

// What WM_SETICON puts in slot nWhich of hDlg's caption in place of hIcon: for an icon of the
// program's, its image of the slot's size at the dialog's DPI.
HICON CaptionIcon(HWND hDlg, WPARAM nWhich, HICON hIcon)
{
    const auto it = s_iconIDs.find(hIcon);
    if (it == s_iconIDs.end()) {
        s_captionIcons.erase({hDlg, nWhich});
        return hIcon;
    }
    s_captionIcons[{hDlg, nWhich}] = it->second;
    HICON hSized = IconFor(it->second, CaptionIconSize(nWhich), DpiOf(hDlg));
    return hSized ? hSized : hIcon;
}

// Gives hDlg's caption and icon controls their icons drawn for nDpi; the caption's through the
// dialog class's own procedure, past CaptionIcon.
void ShowIconsForDpi(HWND hDlg, UINT nDpi, WNDPROC pfnDialogProc)
{
    for (const auto& [hWnd, nID] : s_iconControls)
        if (::GetParent(hWnd) == hDlg)
            if (HICON hIcon = IconFor(nID, 32, nDpi))
                ::SendMessageW(hWnd, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0);
    for (const auto& [slot, nID] : s_captionIcons)
        if (slot.first == hDlg)
            if (HICON hIcon = IconFor(nID, CaptionIconSize(slot.second), nDpi))
                ::CallWindowProcW(pfnDialogProc, hDlg, WM_SETICON, slot.second,
                                  reinterpret_cast<LPARAM>(hIcon));
}

// Notes the icon controls of hDlg, made from tmpl's controls in their order; away from 96 DPI
// they show the icon drawn for it.
void TakeIconControls(HWND hDlg, const CResDialog& tmpl, WNDPROC pfnDialogProc)
{
    HWND hChild = ::GetWindow(hDlg, GW_CHILD);
    for (int i = 0; i < tmpl.m_nControls && hChild; ++i, hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        if (const int nID = tmpl.m_pControls[i].m_nImageID)
            s_iconControls[hChild] = nID;
    if (const UINT nDpi = DpiOf(hDlg); nDpi != 96)
        ShowIconsForDpi(hDlg, nDpi, pfnDialogProc);
}

// Image nID for nDpi, from the cache; null when there is none to be had.
HBITMAP DpiImage(int nID, UINT nDpi)
{
    auto [it, bNew] = s_dpiImages.try_emplace({nID, nDpi}, nullptr);
    if (bNew) {
        CImagePixels image;
        if (nDpi == 96)
            it->second = ::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(nID));
        else if (AfxGetImagePixels(nID, 0, static_cast<int>(nDpi), image))
            it->second = ToBitmap(image);
    }
    return it->second;
}

// What STM_SETIMAGE puts on control hWnd at nDpi in place of hBitmap: at 96 DPI the image
// itself, above it the same image drawn for the DPI.
HBITMAP ImageFor(HWND hWnd, HBITMAP hBitmap, UINT nDpi)
{
    const auto it = s_bitmapIDs.find(hBitmap);
    if (it == s_bitmapIDs.end()) {
        s_shownIDs.erase(hWnd);
        return hBitmap;
    }
    s_shownIDs[hWnd] = it->second;
    if (nDpi == 96)
        return hBitmap;
    HBITMAP hScaled = DpiImage(it->second, nDpi);
    return hScaled ? hScaled : hBitmap;
}

// The dialog moved to a monitor of another DPI: the dialog manager has scaled the layout and
// the font; the window takes the place Windows suggests, and every image and icon is drawn anew.
void OnDpiChanged(HWND hDlg, UINT nDpi, const RECT& rcSuggested, WNDPROC pfnDialogProc)
{
    ShowIconsForDpi(hDlg, nDpi, pfnDialogProc);
    ::SetWindowPos(hDlg, nullptr, rcSuggested.left, rcSuggested.top,
                   rcSuggested.right - rcSuggested.left, rcSuggested.bottom - rcSuggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    for (const auto& [hWnd, nID] : s_shownIDs) {
        if (::GetParent(hWnd) != hDlg)
            continue;
        if (HBITMAP hImage = DpiImage(nID, nDpi))
            ::SendMessageW(hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hImage));
    }
}

// Every message of the dialog window goes through the object, as the layer's message maps
// expect; what the object leaves to default processing reaches the dialog class's procedure
// through CPlatform::DefWindowProc.
LRESULT CALLBACK DialogWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    CModal* pModal = ModalOf(hWnd);
    if (!pModal)
        return ::DefDlgProcW(hWnd, nMessage, wParam, lParam);
    if (nMessage == WM_DPICHANGED) {
        const LRESULT lResult = pModal->m_pDlg->WindowProc(nMessage, wParam, lParam);
        OnDpiChanged(hWnd, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam),
                     pModal->m_pfnDialogProc);
        return lResult;
    }
    if (nMessage == WM_GETOBJECT)
        if (const LRESULT lResult = CWinAccess::OnGetObject(hWnd, wParam, lParam))
            return lResult;
    if (nMessage == WM_PAINT) {
        const LRESULT lResult = pModal->m_pDlg->WindowProc(nMessage, wParam, lParam);
        CWinAccess::OnDialogPainted(hWnd);
        return lResult;
    }
    if (nMessage == WM_DESTROY) {
        CWinAccess::ForgetDialog(hWnd);
        const auto child = [hWnd](const auto& shown) { return ::GetParent(shown.first) == hWnd; };
        std::erase_if(s_shownIDs, child);
        std::erase_if(s_iconControls, child);
        std::erase_if(s_captionIcons,
                      [hWnd](const auto& slot) { return slot.first.first == hWnd; });
    }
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
    TakeIconControls(hDlg, *pModal->m_pTmpl, pModal->m_pfnDialogProc);
    CWinAccess::TakeDialog(hDlg);
    const LRESULT lFocus = pModal->m_pDlg->WindowProc(WM_INITDIALOG, wParam, lParam);
    if (pModal->m_bCentre && pModal->m_hWnd)
        Centre(hDlg);
    // The first focus is given as a key gives it, through the dialog manager: a push button
    // that takes it so becomes the default button, and Enter clicks it.
    if (lFocus != 0 && pModal->m_hWnd)
        if (HWND hFirst = ::GetNextDlgTabItem(hDlg, nullptr, FALSE)) {
            ::SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hFirst), TRUE);
            return FALSE;
        }
    return lFocus != 0 ? TRUE : FALSE;
}

bool IsArrowKey(WPARAM vk)
{
    return vk == VK_LEFT || vk == VK_UP || vk == VK_RIGHT || vk == VK_DOWN;
}

// The dialog manager's children of modal's window, one per template control in template
// order, and the layer's key decision for vk with the focus where it is now.
struct CKeyDecision {
    std::vector<HWND> m_children;
    CDlgKeyResult m_result;
};

CKeyDecision DecideKey(const CModal& modal, UINT vk)
{
    HWND hDlg = modal.m_hWnd;
    const CResDialog& tmpl = *modal.m_pTmpl;
    CKeyDecision decision;
    std::vector<CDlgKeyControl> controls;
    HWND hFocus = ::GetFocus();
    int nFocus = -1;
    HWND hChild = ::GetWindow(hDlg, GW_CHILD);
    for (int i = 0; i < tmpl.m_nControls && hChild;
         ++i, hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        const CResControl& control = tmpl.m_pControls[i];
        controls.push_back(
            KeyControlOf(control, ::IsWindowEnabled(hChild) != FALSE, control.m_pszText));
        decision.m_children.push_back(hChild);
        if (hChild == hFocus)
            nFocus = i;
    }
    decision.m_result = DecideDialogKey(controls, nFocus, vk, ::GetKeyState(VK_SHIFT) < 0,
                                        ::GetKeyState(VK_MENU) < 0);
    return decision;
}

// An arrow key in dialog modal's window: the system's dialog manager would walk every control
// of the focus's group, pictures and texts too, where nobody sees the focus and Enter then
// sends the default command. The focus goes instead where the layer's rule sends it, among the
// enabled push buttons and check boxes, through the dialog manager, so that a push button
// reached so shows the default look and takes Enter.
void MoveFocusByArrow(const CModal& modal, UINT vk)
{
    const CKeyDecision decision = DecideKey(modal, vk);
    const CDlgKeyResult& result = decision.m_result;
    if (result.m_action == DlgKeyAction::Focus && result.m_nIndex >= 0 &&
        result.m_nIndex < static_cast<int>(decision.m_children.size()))
        ::SendMessageW(modal.m_hWnd, WM_NEXTDLGCTL,
                       reinterpret_cast<WPARAM>(
                           decision.m_children[static_cast<std::size_t>(result.m_nIndex)]),
                       TRUE);
}

// The Menu key or Shift+F10 in dialog modal's window, when the layer's rule makes it the
// window's menu: on Windows that is the system menu, opened the system's own way, as Alt+Space
// opens it (SC_KEYMENU with a space), at the window and with its first entry selected. False
// when the key is not the menu's, or the window has no system menu.
bool OpenMenuByKey(const CModal& modal, UINT vk)
{
    HWND hDlg = modal.m_hWnd;
    if (DecideKey(modal, vk).m_result.m_action != DlgKeyAction::Menu ||
        !(::GetWindowLongW(hDlg, GWL_STYLE) & WS_SYSMENU))
        return false;
    // Sent, as the system sends it for Alt+Space: the menu is open (its loop running) before
    // the key's handling ends, so the keys after it go to the menu.
    ::SendMessageW(hDlg, WM_SYSCOMMAND, SC_KEYMENU, L' ');
    return true;
}

void RunLoop(CModal& modal)
{
    MSG msg;
    while (!modal.m_bEnded && modal.m_hWnd) {
        const BOOL bGot = ::GetMessageW(&msg, nullptr, 0, 0);
        if (bGot <= 0) {
            // WM_QUIT ends the dialog as a cancel does, and belongs to an outer loop too: it is
            // posted again for that one to see. -1 stays the answer of a window not made (and of
            // a queue the system cannot read).
            if (bGot == 0)
                ::PostQuitMessage(static_cast<int>(msg.wParam));
            modal.m_nResult = bGot == 0 ? IDCANCEL : -1;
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

// The program's first window could not be made: the system's own words for why, in a message
// box captioned with the program's name, where the system can show one at all (with no display
// it cannot, and the box fails as the window did).
void SayNoWindow(DWORD dwError)
{
    wchar_t* pszReason = nullptr;
    const DWORD nLength = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, dwError, 0, reinterpret_cast<wchar_t*>(&pszReason), 0, nullptr);
    if (dwError && nLength && pszReason) {
        const CWinApp* pApp = AfxGetApp();
        const std::wstring wstrCaption = Widen(pApp ? pApp->m_pszAppName : "");
        ::MessageBoxW(nullptr, pszReason, wstrCaption.c_str(), MB_OK | MB_ICONERROR);
    }
    if (pszReason)
        ::LocalFree(pszReason);
}

}  // namespace

bool CPlatform::Startup()
{
    INITCOMMONCONTROLSEX init{};
    init.dwSize = sizeof init;
    init.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES;
    if (!::InitCommonControlsEx(&init)) {
        std::fprintf(stderr, "%s: the common controls (tooltips) cannot be set up\n",
                     AfxGetExeName());
        return false;
    }
    CWinAccess::Startup();
    return true;
}

// The common controls need no clean-up; the images drawn for other DPIs go.
void CPlatform::Shutdown()
{
    CWinAccess::Shutdown();
    for (const auto& [key, hBitmap] : s_dpiImages)
        if (hBitmap)
            ::DeleteObject(hBitmap);
    s_dpiImages.clear();
    s_shownIDs.clear();
    for (const auto& [key, hIcon] : s_drawnIcons)
        if (hIcon)
            ::DestroyIcon(hIcon);
    s_drawnIcons.clear();
    s_iconIDs.clear();
}

INT_PTR CPlatform::RunModal(CDialog* pDlg, const CResDialog& tmpl, HWND hOwner)
{
    if (!pDlg)
        return -1;
    CModal modal;
    modal.m_pDlg = pDlg;
    modal.m_bCentre = tmpl.m_x == 0 && tmpl.m_y == 0;
    modal.m_pTmpl = &tmpl;
    s_modals.push_back(&modal);

    // The owner is disabled before the dialog exists, so no click reaches it meanwhile.
    const bool bEnableOwner = hOwner && ::IsWindowEnabled(hOwner);
    if (bEnableOwner)
        ::EnableWindow(hOwner, FALSE);

    HWND hDlg = ::CreateDialogParamW(Module(), MAKEINTRESOURCEW(tmpl.m_nID), hOwner, &DialogProc,
                                     reinterpret_cast<LPARAM>(&modal));
    if (!hDlg && !hOwner)
        SayNoWindow(::GetLastError());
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
    // Enter clicks the focused push button however the focus came to it. The system's dialog
    // manager clicks it only while it shows the default look, which a click of the mouse or a
    // mnemonic does not give: the focus is handed to it once more through the dialog manager.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        HWND hFocus = ::GetFocus();
        if (hFocus && ::IsChild(hDlg, hFocus) && ::IsWindowEnabled(hFocus) &&
            (::SendMessageW(hFocus, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
            ::SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hFocus), TRUE);
    }
    // The arrows move the focus by the layer's rule (MoveFocusByArrow), and go no further. With
    // Alt held they are system keys, which the dialog manager leaves alone.
    if (pMsg->message == WM_KEYDOWN && IsArrowKey(pMsg->wParam))
        if (const CModal* pModal = ModalOf(hDlg); pModal && pModal->m_pTmpl) {
            MoveFocusByArrow(*pModal, static_cast<UINT>(pMsg->wParam));
            return true;
        }
    // The Menu key and Shift+F10 (a system key, as F10 is) open the window's menu by the
    // layer's rule, where the system would send WM_CONTEXTMENU, which the table leaves alone.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) &&
        (pMsg->wParam == VK_APPS || pMsg->wParam == VK_F10))
        if (const CModal* pModal = ModalOf(hDlg);
            pModal && pModal->m_pTmpl && OpenMenuByKey(*pModal, static_cast<UINT>(pMsg->wParam)))
            return true;
    return ::IsDialogMessageW(hDlg, pMsg) != FALSE;
}

LRESULT CPlatform::DefWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (CModal* p = ModalOf(hWnd)) {
        if (nMessage == WM_SETICON)
            lParam = reinterpret_cast<LPARAM>(
                CaptionIcon(hWnd, wParam, reinterpret_cast<HICON>(lParam)));
        return ::CallWindowProcW(p->m_pfnDialogProc, hWnd, nMessage, wParam, lParam);
    }
    if (!hWnd)
        return 0;
    if (nMessage == STM_SETIMAGE && wParam == IMAGE_BITMAP) {
        lParam = reinterpret_cast<LPARAM>(
            ImageFor(hWnd, reinterpret_cast<HBITMAP>(lParam), DpiOf(hWnd)));
        // A screen reader names an image control after the image it shows.
        const auto it = s_shownIDs.find(hWnd);
        CWinAccess::SetName(hWnd, ResImageName(it == s_shownIDs.end() ? 0 : it->second));
    }
    // Controls and the tooltip keep their own window procedures.
    return ::SendMessageW(hWnd, nMessage, wParam, lParam);
}

HWND CPlatform::GetDlgItem(HWND hDlg, int nID)
{
    return hDlg ? ::GetDlgItem(hDlg, nID) : nullptr;
}

void CPlatform::SetWindowText(HWND hWnd, std::string_view strText)
{
    if (!hWnd)
        return;
    ::SetWindowTextW(hWnd, Widen(strText).c_str());
    CWinAccess::OnTextSet(hWnd);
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

// Screen readers read the controls through objects of ours (winaccess.cpp).
void CPlatform::SetAccessibleName(HWND hWnd, std::string_view strName)
{
    CWinAccess::SetName(hWnd, strName);
}

void CPlatform::SetAccessibleDescription(HWND hWnd, std::string_view strDescription)
{
    CWinAccess::SetDescription(hWnd, strDescription);
}

void CPlatform::SetAccessibleStatus(HWND hWnd)
{
    CWinAccess::SetStatus(hWnd);
}

void CPlatform::Announce(HWND hWnd, std::string_view strText)
{
    CWinAccess::Announce(hWnd, strText);
}

HWND CPlatform::GetFocus(HWND hDlg)
{
    HWND hFocus = ::GetFocus();
    return hDlg && hFocus && ::IsChild(hDlg, hFocus) ? hFocus : nullptr;
}

void CPlatform::GotoDlgCtrl(HWND hDlg, HWND hCtrl)
{
    // Through the dialog manager, so the default push button follows the focus.
    if (hDlg && hCtrl && ::IsChild(hDlg, hCtrl))
        ::SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hCtrl), TRUE);
}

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
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hOwner, nullptr, Module(),
                             nullptr);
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
    // The image of the system's icon size (SM_CXICON), shared by the system; a caption shows
    // the image of its own size instead, at the window's DPI (see CaptionIcon).
    HICON hIcon = ::LoadIconW(Module(), MAKEINTRESOURCEW(nID));
    if (hIcon)
        s_iconIDs[hIcon] = nID;
    return hIcon;
}

HBITMAP CPlatform::LoadBitmap(int nID)
{
    HBITMAP hBitmap = ::LoadBitmapW(Module(), MAKEINTRESOURCEW(nID));
    if (hBitmap)
        s_bitmapIDs[hBitmap] = nID;
    return hBitmap;
}

void CPlatform::DeleteBitmap(HBITMAP hBitmap)
{
    if (!hBitmap)
        return;
    s_bitmapIDs.erase(hBitmap);
    ::DeleteObject(hBitmap);
}
