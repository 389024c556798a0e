// The Windows program when its table's window cannot be made: the application object on the
// Win32 backend, linked without the resource script, so the system finds no template to make
// the window from. The program ends with status 1 and one line on stderr, and the system's
// reason shows in a message box captioned with the program's name.
#include "corvantaapp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CBox {
    bool m_bSeen = false;
    std::wstring m_wstrText;
};
CBox s_box;

// Reads the message box of this thread once it is up, and closes it.
void CALLBACK CloseBox(HWND, UINT, UINT_PTR, DWORD)
{
    HWND hBox = nullptr;
    while ((hBox = ::FindWindowExW(nullptr, hBox, L"#32770", L"Corvanta")))
        if (::GetWindowThreadProcessId(hBox, nullptr) == ::GetCurrentThreadId())
            break;
    if (!hBox || s_box.m_bSeen)
        return;
    s_box.m_bSeen = true;
    // The box's text is its static control, id 0xFFFF.
    wchar_t szText[512] = {};
    ::GetDlgItemTextW(hBox, 0xFFFF, szText, 512);
    s_box.m_wstrText = szText;
    ::PostMessageW(hBox, WM_COMMAND, IDOK, 0);
}

std::wstring SystemReason(DWORD dwError)
{
    wchar_t szReason[512] = {};
    ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, dwError,
                     0, szReason, 512, nullptr);
    return szReason;
}

TEST(CWin32NoWindow, TheProgramSaysSoAndEndsWithStatusOne)
{
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 10, &CloseBox);
    ASSERT_NE(nTimer, 0u);
    ::testing::internal::CaptureStderr();
    char szCmdLine[] = "";
    const int nStatus = AfxWinMain(nullptr, nullptr, szCmdLine, SW_SHOWNORMAL);
    const std::string strStderr = ::testing::internal::GetCapturedStderr();
    ::KillTimer(nullptr, nTimer);

    EXPECT_EQ(nStatus, 1);
    EXPECT_EQ(strStderr, "corvanta: cannot open the table's window\n");
    ASSERT_TRUE(s_box.m_bSeen) << "no message box";
    // The module has no dialog resource: the system's words for a resource not found (which of
    // them is the system's to choose; Wine says the data is not found).
    EXPECT_FALSE(s_box.m_wstrText.empty());
    EXPECT_TRUE(s_box.m_wstrText == SystemReason(ERROR_RESOURCE_DATA_NOT_FOUND) ||
                s_box.m_wstrText == SystemReason(ERROR_RESOURCE_TYPE_NOT_FOUND) ||
                s_box.m_wstrText == SystemReason(ERROR_RESOURCE_NAME_NOT_FOUND))
        << "the box says: " << ::testing::PrintToString(s_box.m_wstrText);
}

}  // namespace
