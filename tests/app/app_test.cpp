// The application object: start-up runs the table modally and the program ends with it.
#include "corvantaapp.h"
#include "headless.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

// Runs the whole program from AfxWinMain against a fake window layer. RunProgram queues a driver,
// the dialog opened by the program picks it up, and the driver then clicks and types in place of a
// user. The driver queue, the list of opened dialogs and theApp are shared by the process, so each
// test starts and ends by clearing the queue.
class CAppTest : public ::testing::Test {
protected:
    void SetUp() override { HeadlessClearDrivers(); }
    void TearDown() override { HeadlessClearDrivers(); }

    static int RunProgram(CHeadlessDriver driver)
    {
        // Queue first: AfxWinMain returns only after the modal dialog has ended.
        HeadlessQueueDriver(std::move(driver));
        char szCmdLine[] = "--platform xcb -style fusion extra arguments";
        return AfxWinMain(nullptr, nullptr, szCmdLine, SW_SHOWNORMAL);
    }
};

TEST_F(CAppTest, RunsTheTableAsMainWindowUntilItEnds)
{
    for (const auto& end : std::vector<std::function<void(CHeadlessWindow&)>>{
             [](CHeadlessWindow& w) { w.Click(IDC_FINISH); },
             [](CHeadlessWindow& w) { w.Key(VK_ESCAPE); }, [](CHeadlessWindow& w) { w.Close(); },
             [](CHeadlessWindow& w) {
                 w.Key(VK_TAB);
                 w.Key(VK_RETURN);
             }}) {
        HeadlessClearDrivers();
        // Starts false, so a driver that never ran fails the test too.
        bool bEnded = false;
        const int nStatus = RunProgram([&](CHeadlessWindow& w) {
            EXPECT_EQ(w.GetTemplateID(), IDD_CORVANTA_DIALOG);
            EXPECT_NE(theApp.m_pMainWnd, nullptr);
            w.Click(IDC_START);
            end(w);
            bEnded = w.IsEnded();
        });
        EXPECT_TRUE(bEnded);
        EXPECT_EQ(nStatus, 0);
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        EXPECT_EQ(HeadlessOpenedDialogs(), std::vector<int>{IDD_CORVANTA_DIALOG});
    }
}

TEST_F(CAppTest, HelpKeyDoesNothingInTheTableOrTheAboutBox)
{
    RunProgram([](CHeadlessWindow& w) {
        w.Click(IDC_START);
        const std::string strMessage = w.GetText(IDC_MESSAGE);
        w.Key(VK_F1);
        // Queued from inside the table's driver, just before the command that opens the box, so
        // the nested dialog has its own driver waiting.
        HeadlessQueueDriver([](CHeadlessWindow& about) {
            about.Key(VK_F1);
            EXPECT_FALSE(about.IsEnded());
            about.Click(IDOK);
            EXPECT_TRUE(about.IsEnded());
        });
        w.SysCommand(IDM_ABOUTBOX);
        EXPECT_FALSE(w.IsEnded());
        EXPECT_EQ(w.GetText(IDC_MESSAGE), strMessage);
        EXPECT_TRUE(w.IsEnabled(IDC_BET));
        w.Click(IDC_FINISH);
    });
    EXPECT_EQ(HeadlessOpenedDialogs(), (std::vector<int>{IDD_CORVANTA_DIALOG, IDD_ABOUTBOX}));
}

// A table whose modal run answers -1, as a backend's does when it cannot make the window: here
// the headless one's, whose dialog left open by its driver ends so. The program says so in one
// line and ends with status 1; the run after it, which shows the table, ends with 0 and nothing
// said.
TEST_F(CAppTest, FailedTableWindowEndsWithOneLineAndStatusOne)
{
    struct CRun {
        const char* m_pszName;
        CHeadlessDriver m_driver;
        int m_nStatus;
        std::string m_strStderr;
    };
    const CRun kRuns[] = {
        {"the window cannot be made", [](CHeadlessWindow&) {}, 1,
         std::string(CORVANTA_EXE_NAME) + ": cannot open the table's window\n"},
        {"the table runs after that", [](CHeadlessWindow& w) { w.Click(IDC_FINISH); }, 0, ""},
    };
    for (const CRun& run : kRuns) {
        HeadlessClearDrivers();
        ::testing::internal::CaptureStderr();
        const int nStatus = RunProgram(run.m_driver);
        const std::string strStderr = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(nStatus, run.m_nStatus) << run.m_pszName;
#if !defined(__EMSCRIPTEN__)  // under node the line goes to the console, past the capture
        EXPECT_EQ(strStderr, run.m_strStderr) << run.m_pszName;
#endif
        EXPECT_EQ(theApp.m_pMainWnd, nullptr) << run.m_pszName;
        EXPECT_EQ(HeadlessOpenedDialogs(), std::vector<int>{IDD_CORVANTA_DIALOG}) << run.m_pszName;
    }
}

}  // namespace
