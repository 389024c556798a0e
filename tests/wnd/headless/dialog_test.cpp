// The headless backend alone: a dialog from the resource table, with no game behind it, run
// modally and ended by each of the ways the dialog manager offers.
#include "dlgmgr.h"
#include "headless.h"
#include "resource.h"
#include "winapp.h"
#include "wnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// Queues a driver, then calls DoModal, so that the driver works the dialog from inside its loop
// while the test body waits. What the driver sees goes into locals captured by reference, checked
// once DoModal has returned. A parameter row supplies the ending to try and the result it must
// give; a second test swaps icons in and out of the open dialog.
struct CEndingRow {
    const char* m_pszName;
    std::function<void(CHeadlessWindow&)> m_end;
    INT_PTR m_nResult;
};

void PrintTo(const CEndingRow& row, std::ostream* pOut)
{
    *pOut << row.m_pszName;
}

class CHeadlessDialogTest : public testing::TestWithParam<CEndingRow> {
protected:
    // Drivers live outside the fixture, so one that a failed test left queued would reach the next
    // dialog unless cleared here.
    void TearDown() override { HeadlessClearDrivers(); }
};

TEST_P(CHeadlessDialogTest, RunsFromItsTemplateUntilEnded)
{
    CWinApp app;  // no image source: the backend shows ids, never pixels
    bool bOpenBefore = false, bEnded = false;
    int nFocus = 0;
    HeadlessQueueDriver([&](CHeadlessWindow& w) {
        nFocus = w.GetFocusID();
        w.Key(VK_F1);  // help does nothing in a dialog of the layer's own
        // Read after F1 and before the ending, so that a dialog closed by F1 isn't mistaken for
        // one closed by the row's own ending.
        bOpenBefore = !w.IsEnded();
        GetParam().m_end(w);
        bEnded = w.IsEnded();
    });
    CDialog dlg(IDD_ABOUTBOX);
    EXPECT_EQ(dlg.DoModal(), GetParam().m_nResult);
    EXPECT_EQ(nFocus, IDOK) << "the default push button takes the focus";
    EXPECT_TRUE(bOpenBefore);
    EXPECT_TRUE(bEnded);
    // Stops the test on failure, because back() on an empty container is undefined.
    ASSERT_FALSE(HeadlessOpenedDialogs().empty());
    EXPECT_EQ(HeadlessOpenedDialogs().back(), IDD_ABOUTBOX);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, CHeadlessDialogTest,
    testing::Values(CEndingRow{"ClickOk", [](CHeadlessWindow& w) { w.Click(IDOK); }, IDOK},
                    CEndingRow{"Enter", [](CHeadlessWindow& w) { w.Key(VK_RETURN); }, IDOK},
                    CEndingRow{"Space", [](CHeadlessWindow& w) { w.Key(VK_SPACE); }, IDOK},
                    CEndingRow{"Escape", [](CHeadlessWindow& w) { w.Key(VK_ESCAPE); }, IDCANCEL},
                    CEndingRow{"CloseBox", [](CHeadlessWindow& w) { w.Close(); }, IDCANCEL},
                    CEndingRow{"AltF4", [](CHeadlessWindow& w) { w.Key(VK_F4, false, true); },
                               IDCANCEL}),
    [](const auto& info) { return std::string(info.param.m_pszName); });

TEST(CHeadlessIconTest, EachSlotKeepsItsOwnIcon)
{
    CWinApp app;
    // The handles below are the addresses of these two locals, so they must outlive the modal run;
    // ids 1 and 2 differ from the 0 reported for an empty slot.
    CDlgIcon big{1}, small{2};
    HICON hBig = reinterpret_cast<HICON>(&big), hSmall = reinterpret_cast<HICON>(&small);
    CDialog dlg(IDD_ABOUTBOX);
    HeadlessQueueDriver([&](CHeadlessWindow& w) {
        EXPECT_EQ(w.GetIconID(true), 0);
        EXPECT_EQ(dlg.SetIcon(hBig, TRUE), nullptr);
        EXPECT_EQ(dlg.SetIcon(hSmall, FALSE), nullptr);
        EXPECT_EQ(w.GetIconID(true), 1);
        EXPECT_EQ(w.GetIconID(false), 2);
        EXPECT_EQ(dlg.SetIcon(hSmall, TRUE), hBig) << "the big slot gives back its own icon";
        EXPECT_EQ(w.GetIconID(true), 2);
        EXPECT_EQ(dlg.SetIcon(nullptr, FALSE), hSmall);
        EXPECT_EQ(w.GetIconID(false), 0);
    });
    dlg.DoModal();
}

}  // namespace
