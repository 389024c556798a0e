// The table window of the calling thread, and the real table run in process, for the
// in-process Windows tests.
#pragma once

#include "corvantadlg.h"
#include "imagesource.h"
#include "platform.h"
#include "winapp.h"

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

// What one run of the table came to.
struct CTableRun {
    bool m_bStarted = false;  // the backend started
    bool m_bDriven = false;   // the drive ran inside the table's modal loop
    INT_PTR m_nResult = 0;    // what DoModal returned
};

namespace table_window_detail {
inline void (*s_pfnDrive)(HWND hDlg, CWnd& table) = nullptr;
inline CWnd* s_pTable = nullptr;
inline bool s_bDriven = false;

inline void CALLBACK DriveOnce(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    HWND hDlg = FindTable();
    if (!hDlg)
        return;
    ::KillTimer(nullptr, nTimer);
    s_bDriven = true;
    s_pfnDrive(hDlg, *s_pTable);
}
}  // namespace table_window_detail

// The real table on the Win32 backend in this thread: the backend started, the application
// object made (pImages draws the images for other DPIs), the table's modal loop entered, and
// pfnDrive called once from inside it as soon as the window is up, with the window and the
// table's object. The drive ends the table (Finish, or whatever it tests).
inline CTableRun RunTable(void (*pfnDrive)(HWND hDlg, CWnd& table),
                          const CImageSource* pImages = nullptr)
{
    namespace detail = table_window_detail;
    CTableRun run;
    run.m_bStarted = CPlatform::Startup();
    if (!run.m_bStarted)
        return run;
    detail::s_pfnDrive = pfnDrive;
    detail::s_bDriven = false;
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 10, &detail::DriveOnce);
    if (nTimer) {
        CWinApp app(nullptr, nullptr, pImages);
        CCorvantaDlg dlg;
        detail::s_pTable = &dlg;
        run.m_nResult = dlg.DoModal();
        detail::s_pTable = nullptr;
        if (!detail::s_bDriven)
            ::KillTimer(nullptr, nTimer);
    }
    CPlatform::Shutdown();
    run.m_bDriven = detail::s_bDriven;
    return run;
}
