// The focus mark of the table's check boxes on the Win32 backend: the boxes have no caption, so
// the system frames nothing; ours frames the focused box, and goes with the focus.
//
// The mark is read back from the window's pixels around each box, from inside the table's own
// modal loop. (Under Wine, which keeps no keyboard cue state, cues always show; the mark's
// hiding with them is not reached here.)
#include "resource.h"
#include "tablewindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Dark pixels in a band a few pixels wide just outside box nID: where the mark is drawn, and
// where nothing else of the table is dark.
int MarkPixels(HWND hDlg, int nID)
{
    HWND hBox = ::GetDlgItem(hDlg, nID);
    RECT rc{};
    ::GetWindowRect(hBox, &rc);
    ::MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rc), 2);
    const int nBand = 8;
    HDC hDC = ::GetDC(hDlg);
    int nDark = 0;
    for (int y = rc.top - nBand; y < rc.bottom + nBand; ++y)
        for (int x = rc.left - nBand; x < rc.right + nBand; ++x) {
            if (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom)
                continue;
            const COLORREF colour = ::GetPixel(hDC, x, y);
            nDark += GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 192 ? 1 : 0;
        }
    ::ReleaseDC(hDlg, hDC);
    return nDark;
}

// After each step: the dark pixels around the five boxes.
std::vector<std::vector<int>> s_marks;
std::vector<std::string> s_steps;
void Take(HWND hDlg, const char* pszStep)
{
    ::UpdateWindow(hDlg);
    std::vector<int> marks;
    for (int nID = IDC_EXCHANGE1; nID <= IDC_EXCHANGE5; ++nID)
        marks.push_back(MarkPixels(hDlg, nID));
    s_marks.push_back(marks);
    s_steps.push_back(pszStep);
}

void Focus(HWND hDlg, int nID)
{
    ::SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(hDlg, nID)), TRUE);
}

void Drive(HWND hDlg, CWnd&)
{
    Take(hDlg, "Start focused");
    Focus(hDlg, IDC_EXCHANGE1);
    Take(hDlg, "box 1 focused");
    Focus(hDlg, IDC_EXCHANGE3);
    ::SendMessageW(::GetDlgItem(hDlg, IDC_EXCHANGE3), BM_CLICK, 0, 0);
    Take(hDlg, "box 3 focused and ticked");
    Focus(hDlg, IDC_FINISH);
    Take(hDlg, "Finish focused");
    ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FINISH, BN_CLICKED), 0);
}

TEST(CWin32FocusMark, FramesTheFocusedBoxAloneAndLeavesNoDotBehind)
{
    const CTableRun run = RunTable(&Drive);
    ASSERT_TRUE(run.m_bStarted);
    ASSERT_TRUE(run.m_bDriven) << "the table's loop never ran the drive";

    // Which box shows a mark after each step (-1: none).
    const std::vector<int> expected{-1, 0, 2, -1};
    ASSERT_EQ(s_marks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        for (int n = 0; n < 5; ++n) {
            if (n == expected[i])
                EXPECT_GT(s_marks[i][static_cast<std::size_t>(n)], 8)
                    << s_steps[i] << ": box " << n + 1 << " shows no mark";
            else
                EXPECT_EQ(s_marks[i][static_cast<std::size_t>(n)], 0)
                    << s_steps[i] << ": box " << n + 1 << " shows dark pixels around it";
        }
}

}  // namespace
