// The DPI a window is drawn for: GetDpiForWindow where the system has it, else the screen's.
#include "windpi.h"

UINT DpiOf(HWND hWnd)
{
    using PFN_GET_DPI_FOR_WINDOW = UINT(WINAPI*)(HWND);
    static const auto s_pfnGetDpiForWindow =
        reinterpret_cast<PFN_GET_DPI_FOR_WINDOW>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (s_pfnGetDpiForWindow && hWnd)
        if (const UINT nDpi = s_pfnGetDpiForWindow(hWnd))
            return nDpi;
    HDC hScreen = ::GetDC(nullptr);
    const int nDpi = hScreen ? ::GetDeviceCaps(hScreen, LOGPIXELSY) : 0;
    if (hScreen)
        ::ReleaseDC(nullptr, hScreen);
    return nDpi > 0 ? static_cast<UINT>(nDpi) : 96;
}
