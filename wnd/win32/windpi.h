// The DPI a window of the Win32 backend is drawn for, which the dialogs' images and the check
// boxes' focus mark both scale by.
#pragma once

#include <windows.h>

// The DPI of the monitor hWnd is on, where the system tells each window its own (Windows 10
// 1607 and later); otherwise the system's DPI, and 96 when even that cannot be read.
UINT DpiOf(HWND hWnd);
