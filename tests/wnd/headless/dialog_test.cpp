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
#include <vector>

namespace {

// One way to end the dialog: m_end acts on the open window, and m_nResult is what DoModal then has
// to return.
struct CEndingRow {
    const char* m_pszName;
    std::function<void(CHeadlessWindow&)> m_end;
    INT_PTR m_nResult;
};

void PrintTo(const CEndingRow& row, std::ostream* pOut)
{
    *pOut << row.m_pszName;
}

// The rows share the one test body; what differs is the action that ends the dialog and its
// result.
class CHeadlessDialogTest : public testing::TestWithParam<CEndingRow> {
protected:
    // Drops drivers still queued when a test stops early, so that they cannot act on the dialog of
    // a later test.
    void TearDown() override { HeadlessClearDrivers(); }
};

// DoModal does not return before the dialog has ended, so the driver has to be queued first. It
// records what it sees in locals, which it may capture by reference because they outlive the call,
// and the checks follow afterwards.
TEST_P(CHeadlessDialogTest, RunsFromItsTemplateUntilEnded)
{
    CWinApp app;  // no image source: the backend shows ids, never pixels
    bool bOpenBefore = false, bEnded = false;
    int nFocus = 0;
    HeadlessQueueDriver([&](CHeadlessWindow& w) {
        // Read before the first key, so it is the focus the dialog opened with.
        nFocus = w.GetFocusID();
        w.Key(VK_F1);  // help does nothing in a dialog of the layer's own
        // Taken between F1 and the ending action, so that a dialog closed by F1 cannot pass as
        // ended by the row's action.
        bOpenBefore = !w.IsEnded();
        GetParam().m_end(w);
        bEnded = w.IsEnded();
    });
    CDialog dlg(IDD_ABOUTBOX);
    EXPECT_EQ(dlg.DoModal(), GetParam().m_nResult);
    EXPECT_EQ(nFocus, IDOK) << "the default push button takes the focus";
    EXPECT_TRUE(bOpenBefore);
    EXPECT_TRUE(bEnded);
    // Stops the test here if the list is empty, because back() on an empty vector is undefined.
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

// Follows both slots through setting, replacing and clearing. SetIcon gives back what the same
// slot held before, so each returned handle shows whether the slots are mixed up.
TEST(CHeadlessIconTest, EachSlotKeepsItsOwnIcon)
{
    CWinApp app;
    CDlgIcon big{1}, small{2};
    // The handles are the addresses of these two objects, which therefore have to live until the
    // dialog is done.
    HICON hBig = reinterpret_cast<HICON>(&big), hSmall = reinterpret_cast<HICON>(&small);
    CDialog dlg(IDD_ABOUTBOX);
    HeadlessQueueDriver([&](CHeadlessWindow& w) {
        // 0 stands for an empty slot, which is why the two icons have the ids 1 and 2.
        EXPECT_EQ(w.GetIconID(true), 0);
        EXPECT_EQ(dlg.SetIcon(hBig, TRUE), nullptr);
        EXPECT_EQ(dlg.SetIcon(hSmall, FALSE), nullptr);
        EXPECT_EQ(w.GetIconID(true), 1);
        EXPECT_EQ(w.GetIconID(false), 2);
        // The small icon was the last one set, so a single shared slot would give back hSmall
        // here.
        EXPECT_EQ(dlg.SetIcon(hSmall, TRUE), hBig) << "the big slot gives back its own icon";
        EXPECT_EQ(w.GetIconID(true), 2);
        // Null empties the small slot and gives back its icon, although the big slot now holds the
        // same one.
        EXPECT_EQ(dlg.SetIcon(nullptr, FALSE), hSmall);
        EXPECT_EQ(w.GetIconID(false), 0);
    });
    dlg.DoModal();
}

}  // namespace

namespace {

// A key with its modifiers, and whether it opens the window's menu once that has an entry.
struct CMenuKeyRow {
    const char* m_pszName;
    UINT m_vk;
    bool m_bShift;
    bool m_bAlt;
    bool m_bOpens;
};

void PrintTo(const CMenuKeyRow& row, std::ostream* pOut)
{
    *pOut << row.m_pszName;
}

class CHeadlessMenuKeyTest : public testing::TestWithParam<CMenuKeyRow> {
protected:
    void TearDown() override { HeadlessClearDrivers(); }
};

// The window's menu opens at the focus by the Menu key and Shift+F10, and only once it holds
// an entry: a menu of separators alone is not shown.
TEST_P(CHeadlessMenuKeyTest, OpensTheWindowMenuAtTheFocus)
{
    CWinApp app;
    const CMenuKeyRow& row = GetParam();
    CDialog dlg(IDD_ABOUTBOX);
    HeadlessQueueDriver([&](CHeadlessWindow& w) {
        CMenu* pMenu = dlg.GetSystemMenu(FALSE);
        // A failure leaves only the driver, not the test body around it.
        ASSERT_NE(pMenu, nullptr);
        pMenu->AppendMenu(MF_SEPARATOR);
        // The same key is sent twice, so only the added entry can account for a different outcome.
        w.Key(row.m_vk, row.m_bShift, row.m_bAlt);
        EXPECT_TRUE(w.GetMenuOpenings().empty()) << "a menu of separators alone";
        pMenu->AppendMenu(MF_STRING, 0x10, "&Entry");
        w.Key(row.m_vk, row.m_bShift, row.m_bAlt);
        // The list holds the control each opening happened at. Exactly one entry, the focused OK
        // button, proves that the first try added none.
        EXPECT_EQ(w.GetMenuOpenings(), row.m_bOpens ? std::vector<int>{IDOK} : std::vector<int>{});
        EXPECT_FALSE(w.IsEnded());
        // None of the keys tried ends the dialog, so Esc does it and lets DoModal return.
        w.Key(VK_ESCAPE);
    });
    dlg.DoModal();
}

INSTANTIATE_TEST_SUITE_P(MenuKeys, CHeadlessMenuKeyTest,
                         testing::Values(CMenuKeyRow{"MenuKey", VK_APPS, false, false, true},
                                         CMenuKeyRow{"ShiftF10", VK_F10, true, false, true},
                                         CMenuKeyRow{"F10Alone", VK_F10, false, false, false},
                                         CMenuKeyRow{"AltShiftF10", VK_F10, true, true, false}),
                         [](const auto& info) { return std::string(info.param.m_pszName); });

}  // namespace
