// The Windows program when a WM_QUIT reaches the table's modal loop (the session ending, or a
// program posting it to the thread): the table ends as a cancel ends it, the program ends with
// status 0 and says nothing, and the quit is left for an outer loop; only a window that cannot
// be made is the failed start's "cannot open the table's window".
#include "corvantaapp.h"
#include "tablewindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool s_bQuitPosted = false;

// Posts the quit once the table is up, from inside its modal loop.
void CALLBACK PostQuit(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    if (s_bQuitPosted || !FindTable())
        return;
    ::KillTimer(nullptr, nTimer);
    s_bQuitPosted = true;
    ::PostQuitMessage(3);
}

TEST(CWin32Quit, EndsTheTableAsACancelAndThePostedQuitStaysForTheOuterLoop)
{
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 10, &PostQuit);
    ASSERT_NE(nTimer, 0u);
    ::testing::internal::CaptureStderr();
    char szCmdLine[] = "";
    const int nStatus = AfxWinMain(nullptr, nullptr, szCmdLine, SW_SHOWNORMAL);
    const std::string strStderr = ::testing::internal::GetCapturedStderr();

    ASSERT_TRUE(s_bQuitPosted) << "the table's loop never ran the timer";
    EXPECT_EQ(nStatus, 0);
    EXPECT_EQ(strStderr, "");
    EXPECT_EQ(FindTable(), nullptr) << "the table's window outlived the quit";
    MSG msg{};
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        << "the quit was not posted again for the outer loop";
    EXPECT_EQ(msg.wParam, 3u);
}

}  // namespace
