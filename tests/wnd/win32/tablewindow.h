// The table window of the calling thread, for the in-process Windows tests.
#pragma once

#include <windows.h>

// This thread's table, null when it has none: the Windows tests run side by side, each with a
// table of its own.
inline HWND FindTable()
{
    HWND hDlg = nullptr;
    while ((hDlg = ::FindWindowExW(nullptr, hDlg, L"#32770", L"Corvanta")))
        if (::GetWindowThreadProcessId(hDlg, nullptr) == ::GetCurrentThreadId())
            return hDlg;
    return nullptr;
}
