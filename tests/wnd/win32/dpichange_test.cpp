// The table's answer to WM_DPICHANGED in the Win32 backend: the suggested place, cards and icons
// redrawn.
//
// Under Wine no window changes monitor, so the test sends the message as Windows would when the
// table is dragged onto a monitor of another DPI, from inside the table's own modal loop.
#include "artdpi.h"
#include "resource.h"
#include "tableimages.h"
#include "tablewindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kCards[] = {IDC_PLAYER_CARD1,   IDC_PLAYER_CARD2,   IDC_PLAYER_CARD3,
                          IDC_PLAYER_CARD4,   IDC_PLAYER_CARD5,   IDC_COMPUTER_CARD1,
                          IDC_COMPUTER_CARD2, IDC_COMPUTER_CARD3, IDC_COMPUTER_CARD4,
                          IDC_COMPUTER_CARD5};

// What the cards and the window look like at one moment.
struct CSnapshot {
    RECT m_rcWindow{};
    std::vector<std::string> m_images;    // "WxH" of each card's image, "none" without one
    std::vector<std::string> m_controls;  // "WxH" of each card control
    std::vector<std::string> m_icons;     // "WxH" of the caption's big and small icon
};

std::string Size(int cx, int cy)
{
    return std::to_string(cx) + "x" + std::to_string(cy);
}

std::string IconSize(HICON hIcon)
{
    ICONINFO info{};
    if (!hIcon || !::GetIconInfo(hIcon, &info))
        return "none";
    BITMAP bm{};
    ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return Size(bm.bmWidth, bm.bmHeight);
}

CSnapshot Take(HWND hDlg)
{
    CSnapshot shot;
    ::GetWindowRect(hDlg, &shot.m_rcWindow);
    for (WPARAM nWhich : {ICON_BIG, ICON_SMALL})
        shot.m_icons.push_back(
            IconSize(reinterpret_cast<HICON>(::SendMessageW(hDlg, WM_GETICON, nWhich, 0))));
    for (int nID : kCards) {
        HWND hCard = ::GetDlgItem(hDlg, nID);
        const auto hImage =
            reinterpret_cast<HBITMAP>(::SendMessageW(hCard, STM_GETIMAGE, IMAGE_BITMAP, 0));
        BITMAP bm{};
        shot.m_images.push_back(hImage && ::GetObjectW(hImage, sizeof bm, &bm)
                                    ? Size(bm.bmWidth, bm.bmHeight)
                                    : std::string("none"));
        RECT rc{};
        ::GetWindowRect(hCard, &rc);
        shot.m_controls.push_back(Size(rc.right - rc.left, rc.bottom - rc.top));
    }
    return shot;
}

struct CRun {
    CSnapshot m_at96, m_at192, m_back;
    RECT m_rcSuggested{};
};

CRun s_run;

void SendDpiChanged(HWND hDlg, UINT nDpi, RECT rc)
{
    ::SendMessageW(hDlg, WM_DPICHANGED, MAKEWPARAM(nDpi, nDpi), reinterpret_cast<LPARAM>(&rc));
}

// Runs once the table's modal loop is going: deal, move to 192 DPI and back, Finish.
void Drive(HWND hDlg, CWnd&)
{
    ::SendMessageW(::GetDlgItem(hDlg, IDC_START), BM_CLICK, 0, 0);
    s_run.m_at96 = Take(hDlg);
    const RECT rc96 = s_run.m_at96.m_rcWindow;
    s_run.m_rcSuggested =
        RECT{40, 30, 40 + 2 * (rc96.right - rc96.left), 30 + 2 * (rc96.bottom - rc96.top)};
    SendDpiChanged(hDlg, 192, s_run.m_rcSuggested);
    s_run.m_at192 = Take(hDlg);
    SendDpiChanged(hDlg, 96, rc96);
    s_run.m_back = Take(hDlg);
    ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FINISH, BN_CLICKED), 0);
}

bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(CWin32DpiChange, TableTakesTheSuggestedPlaceAndShowsCardsAndIconsDrawnForTheNewDpi)
{
    ASSERT_EQ(CardPixels(71, 96), 71);
    // The table takes its icon from the application, the images for the DPI from its source.
    const CTableRun run = RunTable(&Drive, &TableImageSource());
    ASSERT_TRUE(run.m_bStarted);
    ASSERT_TRUE(run.m_bDriven) << "the table's loop never ran the drive";

    const std::vector<std::string> at96(10, "71x96"), at192(10, "142x192");
    EXPECT_EQ(s_run.m_at96.m_images, at96);
    EXPECT_EQ(s_run.m_at192.m_images, at192);
    EXPECT_EQ(s_run.m_at192.m_controls, at192);
    EXPECT_TRUE(s_run.m_at192.m_rcWindow == s_run.m_rcSuggested);
    EXPECT_EQ(s_run.m_back.m_images, at96);
    EXPECT_EQ(s_run.m_back.m_controls, at96);
    EXPECT_TRUE(s_run.m_back.m_rcWindow == s_run.m_at96.m_rcWindow);
    // The caption shows the icon's image of each slot's size, drawn anew for the DPI.
    const std::vector<std::string> icons96{"32x32", "16x16"}, icons192{"64x64", "32x32"};
    EXPECT_EQ(s_run.m_at96.m_icons, icons96);
    EXPECT_EQ(s_run.m_at192.m_icons, icons192);
    EXPECT_EQ(s_run.m_back.m_icons, icons96);
}

}  // namespace
