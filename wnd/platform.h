// The contract between the window layer and its backend: one backend is linked per program.
//
// HWND, HICON, HBITMAP, HMENU and HDC point to whatever the backend chooses. Every function
// takes handles the backend made; a null handle is ignored (or yields 0, false, null).
#pragma once

#include "restable.h"
#include "wndtypes.h"

#include <string>
#include <string_view>

class CDialog;

class CPlatform {
public:
    // Backend start-up before InitInstance; false (with a one-line reason on stderr) if the
    // program cannot show windows here.
    static bool Startup();
    // Backend clean-up after the application has run, with no window open; undoes Startup.
    static void Shutdown();

    // Builds pDlg's window from tmpl, owned by (and disabling while it runs) hOwner, sets
    // pDlg->m_hWnd, sends WM_INITDIALOG through pDlg->WindowProc (nonzero: focus on the first
    // enabled tab stop), then runs the modal loop. The loop offers each mouse and key message
    // to pDlg->PreTranslateMessage, delivers button clicks as WM_COMMAND (id, BN_CLICKED),
    // system-menu choices as WM_SYSCOMMAND, painting as WM_PAINT, all through pDlg->WindowProc.
    // It ends on EndModal, destroys the window and returns the result; -1 if creation fails.
    static INT_PTR RunModal(CDialog* pDlg, const CResDialog& tmpl, HWND hOwner);
    static void EndModal(HWND hDlg, INT_PTR nResult);

    // Dialog manager keys (Tab, Enter, Esc, mnemonics, F1, Alt+F4, Space): true when consumed.
    static bool IsDialogMessage(HWND hDlg, MSG* pMsg);
    // Default processing: BM_GETCHECK, BM_SETCHECK, STM_SETIMAGE (lParam an HBITMAP or null),
    // WM_SETICON, WM_ICONERASEBKGND, TTM_RELAYEVENT, WM_SYSCOMMAND (SC_CLOSE ends the dialog
    // with IDCANCEL), WM_PAINT, WM_QUERYDRAGICON; 0 for anything else.
    static LRESULT DefWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

    static HWND GetDlgItem(HWND hDlg, int nID);
    static void SetWindowText(HWND hWnd, std::string_view strText);
    static std::string GetWindowText(HWND hWnd);
    static void EnableWindow(HWND hWnd, bool bEnable);
    static bool IsWindowEnabled(HWND hWnd);
    // The name a screen reader gives a control whose text does not say what it is.
    static void SetAccessibleName(HWND hWnd, std::string_view strName);
    // What a screen reader adds after a control's name, or reads with a dialog.
    static void SetAccessibleDescription(HWND hWnd, std::string_view strDescription);
    // A text control that is its window's status region.
    static void SetAccessibleStatus(HWND hWnd);
    // Screen readers speak strText once, wherever the focus is; hWnd is the control it comes from.
    static void Announce(HWND hWnd, std::string_view strText);
    // The control of dialog hDlg that has the keyboard focus; null for none.
    static HWND GetFocus(HWND hDlg);
    // Moves the focus of dialog hDlg to its control hCtrl as a key would.
    static void GotoDlgCtrl(HWND hDlg, HWND hCtrl);
    static bool IsIconic(HWND hWnd);
    static RECT GetClientRect(HWND hWnd);
    static int GetSystemMetrics(int nIndex);

    // The window menu of hWnd, null where there is none.
    static HMENU GetSystemMenu(HWND hWnd);
    static bool AppendMenu(HMENU hMenu, UINT nFlags, UINT_PTR nID, std::string_view strText);

    // Tooltip window owned by hOwner and destroyed with it.
    static HWND CreateToolTip(HWND hOwner, DWORD dwStyle);
    static bool AddTool(HWND hToolTip, HWND hTool, std::string_view strText);

    static HDC BeginPaint(HWND hWnd);
    static void EndPaint(HWND hWnd, HDC hDC);
    static bool DrawIcon(HDC hDC, int x, int y, HICON hIcon);

    // Resource images, for ids that the resource table lists. A backend that shows pixels
    // takes them from the program's image source (imagesource.h): AfxGetImagePixels gives the
    // pixels and the logical size of image nID, an icon at a size, for a display's DPI, and
    // AfxGetWarmImageIDs the images to draw before the first click. The backend knows no
    // image, id range or size of its own; with no source it shows no images.
    static HICON LoadIcon(int nID);  // shared, never destroyed
    static HBITMAP LoadBitmap(int nID);
    static void DeleteBitmap(HBITMAP hBitmap);
};
