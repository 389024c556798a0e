// corvanta_probe: reads and plays the running table window from outside, for the Windows checks.
//
// Usage: corvanta_probe state        prints one "key=value" line per fact of the table window
//        corvanta_probe where ID     prints the screen centre "x y" of control ID
//        corvanta_probe menu         exits 0 while a popup menu is shown
//        corvanta_probe layout       prints where each control of the table is, against the
//                                    template's dialog units in its font at the table's DPI;
//                                    exits 2 when one is elsewhere
//        corvanta_probe play EXE N [stay]
//                                    plays N deals with sent messages only, as automation tools
//                                    do, checks every showdown text against the scorer, then the
//                                    About box and Finish (with "stay", leaves the last showdown
//                                    on the table instead); EXE is the program file: at 96 DPI its
//                                    card images tell the cards on screen apart, above it the art
//                                    library's drawings for the table's DPI
//        corvanta_probe finish       presses Finish
//        corvanta_probe access       prints what a screen reader reads of the table and of every
//                                    control of it, or of the About box while it is open
//        corvanta_probe reader EXE   plays a deal by sent messages and checks, step by step,
//                                    that a screen reader (AccessibleObjectFromWindow) reads
//                                    each card as the card its image shows, and each box by the
//                                    card above it (the rest of the reading is the parity
//                                    table's)
//        corvanta_probe events EXE   starts EXE itself, with an event hook set before, plays a
//                                    deal by sent messages and checks that each new message
//                                    raises one alert that reads as the news, and one name
//                                    change of the message area
// Exits 1 (printing nothing) when no table window is open; play prints what went wrong and
// exits 2 when a check fails. Texts are printed as UTF-8.
// The window icon is left to the screenshots: Wine does not carry WM_GETICON across processes.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>
#include <fcntl.h>
#include <io.h>

#include "accread.h"
#include "artdpi.h"
#include "caption.h"
#include "cardimage.h"
#include "resource.h"
#include "restable.h"
#include "showdown.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& wstr)
{
    if (wstr.empty())
        return {};
    const int nSource = static_cast<int>(wstr.size());
    const int nBytes =
        WideCharToMultiByte(CP_UTF8, 0, wstr.data(), nSource, nullptr, 0, nullptr, nullptr);
    std::string str(static_cast<std::size_t>(nBytes > 0 ? nBytes : 0), '\0');
    if (nBytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, wstr.data(), nSource, str.data(), nBytes, nullptr, nullptr);
    return str;
}

// The text of a window of another process, as UTF-8.
std::string RawTextOf(HWND hWnd)
{
    wchar_t szText[512] = {};
    // WM_GETTEXT is carried across processes, GetWindowTextW on a control of another is not.
    SendMessageW(hWnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(szText));
    return Utf8(szText);
}

std::string TextOf(HWND hWnd)
{
    const std::string str = RawTextOf(hWnd);
    // One line per fact: line breaks of the message area are shown as "|".
    std::string strLine;
    for (char ch : str) {
        if (ch == '\r')
            continue;
        strLine += ch == '\n' ? '|' : ch;
    }
    return strLine;
}

// The DPI the table is drawn for: its own where the system says, else the system's.
UINT DpiOf(HWND hWnd)
{
    using PFN_GET_DPI_FOR_WINDOW = UINT(WINAPI*)(HWND);
    if (const auto pfnGetDpi = reinterpret_cast<PFN_GET_DPI_FOR_WINDOW>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow"))))
        if (const UINT nDpi = pfnGetDpi(hWnd))
            return nDpi;
    HDC hScreen = GetDC(nullptr);
    const int nDpi = GetDeviceCaps(hScreen, LOGPIXELSY);
    ReleaseDC(nullptr, hScreen);
    return nDpi > 0 ? static_cast<UINT>(nDpi) : 96;
}

// The dialog base units of the table's template at nDpi: the average letter width and the line
// height of its font (9 point "ＭＳ 明朝", or what stands in for it) at that DPI, as the dialog
// manager measures them. A dialog unit is a quarter of the first across, an eighth of the second
// down.
SIZE TableBaseUnits(UINT nDpi)
{
    const CResDialog& tmpl = *ResFindDialog(IDD_CORVANTA_DIALOG);
    const std::string strFace = tmpl.m_pszFont;
    std::wstring wstrFace(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, strFace.data(),
                                                     static_cast<int>(strFace.size()), nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, strFace.data(), static_cast<int>(strFace.size()),
                        wstrFace.data(), static_cast<int>(wstrFace.size()));
    HDC hScreen = GetDC(nullptr);
    HFONT hFont =
        CreateFontW(-MulDiv(tmpl.m_nPointSize, static_cast<int>(nDpi), 72), 0, 0, 0, FW_NORMAL,
                    FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, wstrFace.c_str());
    HGDIOBJ hOld = SelectObject(hScreen, hFont);
    TEXTMETRICW metrics{};
    GetTextMetricsW(hScreen, &metrics);
    static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE letters{};
    GetTextExtentPoint32W(hScreen, kLetters, 52, &letters);
    SelectObject(hScreen, hOld);
    DeleteObject(hFont);
    ReleaseDC(nullptr, hScreen);
    return SIZE{(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

// A rectangle of the template, in dialog units, in pixels of base units base.
RECT FromDialogUnits(int x, int y, int cx, int cy, SIZE base)
{
    const int nLeft = MulDiv(x, base.cx, 4);
    const int nTop = MulDiv(y, base.cy, 8);
    return RECT{nLeft, nTop, nLeft + MulDiv(cx, base.cx, 4), nTop + MulDiv(cy, base.cy, 8)};
}

// The client size the dialog manager gives the table's template at nDpi.
SIZE TableSizeFromFont(UINT nDpi)
{
    const CResDialog& tmpl = *ResFindDialog(IDD_CORVANTA_DIALOG);
    const RECT rc = FromDialogUnits(0, 0, tmpl.m_cx, tmpl.m_cy, TableBaseUnits(nDpi));
    return SIZE{rc.right, rc.bottom};
}

std::string RectText(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + " " +
           std::to_string(rc.right - rc.left) + "x" + std::to_string(rc.bottom - rc.top);
}

// Prints the base units, and each control of the table where it is and, where that differs,
// where the template puts it with its font at the table's DPI; 2 when any control is elsewhere.
// The card pictures take their image's size once they show one: before the first deal they
// have the template's.
int CheckLayout(HWND hDlg)
{
    const CResDialog& tmpl = *ResFindDialog(IDD_CORVANTA_DIALOG);
    const SIZE base = TableBaseUnits(DpiOf(hDlg));
    std::printf("base units %ldx%ld at %u DPI\n", base.cx, base.cy, DpiOf(hDlg));
    int nWrong = 0;
    HWND hChild = GetWindow(hDlg, GW_CHILD);
    for (int i = 0; i < tmpl.m_nControls;
         ++i, hChild = hChild ? GetWindow(hChild, GW_HWNDNEXT) : nullptr) {
        const CResControl& control = tmpl.m_pControls[i];
        const RECT rcWanted =
            FromDialogUnits(control.m_x, control.m_y, control.m_cx, control.m_cy, base);
        RECT rc{};
        if (hChild) {
            GetWindowRect(hChild, &rc);
            MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rc), 2);
        }
        const bool bRight = hChild && EqualRect(&rc, &rcWanted);
        nWrong += bRight ? 0 : 1;
        std::printf("control %d (id %d): %s%s%s\n", i, control.m_nID,
                    hChild ? RectText(rc).c_str() : "missing",
                    bRight ? "" : ", the template gives ",
                    bRight ? "" : RectText(rcWanted).c_str());
    }
    return nWrong ? 2 : 0;
}

// How the table's window is DPI-aware: "unaware", "system", "per-monitor", "per-monitor-v2",
// or "unknown" where the system cannot say.
const char* AwarenessOf(HWND hWnd)
{
    HMODULE hUser = GetModuleHandleW(L"user32.dll");
    using PFN_GET_CONTEXT = HANDLE(WINAPI*)(HWND);
    using PFN_GET_AWARENESS = int(WINAPI*)(HANDLE);
    using PFN_EQUAL = BOOL(WINAPI*)(HANDLE, HANDLE);
    const auto pfnGetContext = reinterpret_cast<PFN_GET_CONTEXT>(
        reinterpret_cast<void*>(GetProcAddress(hUser, "GetWindowDpiAwarenessContext")));
    const auto pfnGetAwareness = reinterpret_cast<PFN_GET_AWARENESS>(
        reinterpret_cast<void*>(GetProcAddress(hUser, "GetAwarenessFromDpiAwarenessContext")));
    const auto pfnEqual = reinterpret_cast<PFN_EQUAL>(
        reinterpret_cast<void*>(GetProcAddress(hUser, "AreDpiAwarenessContextsEqual")));
    if (!pfnGetContext || !pfnGetAwareness || !pfnEqual)
        return "unknown";
    HANDLE hContext = pfnGetContext(hWnd);
    if (pfnEqual(hContext, reinterpret_cast<HANDLE>(-4)))
        return "per-monitor-v2";
    switch (pfnGetAwareness(hContext)) {
    case 0:
        return "unaware";
    case 1:
        return "system";
    case 2:
        return "per-monitor";
    default:
        return "unknown";
    }
}

struct CToolTipSearch {
    HWND m_hOwner;
    HWND m_hFound;
};

BOOL CALLBACK FindToolTip(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<CToolTipSearch*>(lParam);
    wchar_t szClass[64] = {};
    GetClassNameW(hWnd, szClass, 64);
    if (lstrcmpiW(szClass, TOOLTIPS_CLASSW) == 0 &&
        GetWindow(hWnd, GW_OWNER) == pSearch->m_hOwner) {
        pSearch->m_hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

void PrintState(HWND hDlg)
{
    std::printf("caption=%s\n", TextOf(hDlg).c_str());
    RECT rcClient{};
    GetClientRect(hDlg, &rcClient);
    std::printf("dpi=%u\n", DpiOf(hDlg));
    std::printf("awareness=%s\n", AwarenessOf(hDlg));
    std::printf("client=%ldx%ld\n", rcClient.right, rcClient.bottom);
    const SIZE fromFont = TableSizeFromFont(DpiOf(hDlg));
    std::printf("client.font=%ldx%ld\n", fromFont.cx, fromFont.cy);
    std::printf("enabled=%d\n", IsWindowEnabled(hDlg) ? 1 : 0);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const bool bFocus = GetGUIThreadInfo(GetWindowThreadProcessId(hDlg, nullptr), &info) &&
                        info.hwndFocus && GetParent(info.hwndFocus) == hDlg;
    std::printf("focus=%d\n", bFocus ? GetDlgCtrlID(info.hwndFocus) : 0);
    // Menu mode outlasts a menu's popup: Esc in the system menu's popup goes back to the
    // system menu's own level, as in a menu bar, and a second Esc leaves it.
    std::printf("menumode=%d\n", bFocus && (info.flags & GUI_INMENUMODE) ? 1 : 0);
    std::printf("message=%s\n", TextOf(GetDlgItem(hDlg, IDC_MESSAGE)).c_str());
    for (int nID : {IDC_START, IDC_CHANGECARD, IDC_BET, IDC_FINISH})
        std::printf("enabled.%d=%d\n", nID, IsWindowEnabled(GetDlgItem(hDlg, nID)) ? 1 : 0);
    for (int nID = IDC_EXCHANGE1; nID <= IDC_EXCHANGE5; ++nID)
        std::printf("check.%d=%d\n", nID,
                    static_cast<int>(SendMessageW(GetDlgItem(hDlg, nID), BM_GETCHECK, 0, 0)));
    for (int nID = IDC_PLAYER_CARD1; nID <= IDC_COMPUTER_CARD5; ++nID) {
        HWND hCard = GetDlgItem(hDlg, nID);
        RECT rect{};
        GetWindowRect(hCard, &rect);
        const bool bImage = SendMessageW(hCard, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
        std::printf("card.%d=%d %ldx%ld\n", nID, bImage ? 1 : 0, rect.right - rect.left,
                    rect.bottom - rect.top);
    }
    CToolTipSearch search{hDlg, nullptr};
    EnumWindows(&FindToolTip, reinterpret_cast<LPARAM>(&search));
    std::printf("tooltips=%d\n",
                search.m_hFound
                    ? static_cast<int>(SendMessageW(search.m_hFound, TTM_GETTOOLCOUNT, 0, 0))
                    : -1);
    std::printf("tooltip.visible=%d\n",
                search.m_hFound && IsWindowVisible(search.m_hFound) ? 1 : 0);
}

// The played check. Everything reaches the program as sent messages: no input is synthesised.

constexpr int kPlayerCards[5] = {IDC_PLAYER_CARD1, IDC_PLAYER_CARD2, IDC_PLAYER_CARD3,
                                 IDC_PLAYER_CARD4, IDC_PLAYER_CARD5};
constexpr int kComputerCards[5] = {IDC_COMPUTER_CARD1, IDC_COMPUTER_CARD2, IDC_COMPUTER_CARD3,
                                   IDC_COMPUTER_CARD4, IDC_COMPUTER_CARD5};
constexpr double kDeadline = 30.0;  // seconds any one awaited change may take

int s_nFailures = 0;

void Fail(const std::string& strWhat)
{
    std::printf("FAILED: %s\n", strWhat.c_str());
    ++s_nFailures;
}

// Polls until bDone() holds, for at most kDeadline seconds.
bool WaitFor(const std::function<bool()>& bDone)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kDeadline);
    while (!bDone()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Sleep(20);
    }
    return true;
}

// Pixels of one image as 32-bit top-down rows, compared exactly.
struct CPixels {
    int m_cx = 0;
    int m_cy = 0;
    std::vector<std::uint32_t> m_bits;
    friend bool operator==(const CPixels&, const CPixels&) = default;
};

CPixels PixelsOf(HDC hDC, HBITMAP hBitmap)
{
    BITMAP bm{};
    GetObjectW(hBitmap, sizeof bm, &bm);
    CPixels pixels{bm.bmWidth, bm.bmHeight, {}};
    pixels.m_bits.resize(static_cast<std::size_t>(bm.bmWidth) * bm.bmHeight);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(hDC, hBitmap, 0, static_cast<UINT>(bm.bmHeight), pixels.m_bits.data(), &info,
              DIB_RGB_COLORS);
    for (std::uint32_t& n : pixels.m_bits)
        n &= 0xFFFFFFu;
    return pixels;
}

// What a window shows on screen, read back from the screen.
CPixels ScreenPixelsOf(HWND hWnd)
{
    RECT rect{};
    GetWindowRect(hWnd, &rect);
    const int cx = rect.right - rect.left;
    const int cy = rect.bottom - rect.top;
    HDC hScreen = GetDC(nullptr);
    HDC hMem = CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, cx, cy);
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    BitBlt(hMem, 0, 0, cx, cy, hScreen, rect.left, rect.top, SRCCOPY);
    SelectObject(hMem, hOld);
    CPixels pixels = PixelsOf(hMem, hBitmap);
    DeleteObject(hBitmap);
    DeleteDC(hMem);
    ReleaseDC(nullptr, hScreen);
    return pixels;
}

// The card images of the program file: card numbers 1..52 at their index, the back at 0.
class CCardImages {
public:
    CCardImages(const std::wstring& wstrExe, UINT nDpi)
    {
        if (nDpi != 96) {
            for (int nNumber = 0; nNumber <= 52; ++nNumber) {
                CArtImage image;
                RenderCardForDpi(nNumber == 0 ? IDB_CARD_BACK : ResCardImageID(nNumber),
                                 static_cast<int>(nDpi), image);
                CPixels pixels{image.m_nWidth, image.m_nHeight, image.m_pixels};
                for (std::uint32_t& n : pixels.m_bits)
                    n &= 0xFFFFFFu;
                m_images.push_back(pixels);
            }
            return;
        }
        HMODULE hModule = LoadLibraryExW(wstrExe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (!hModule)
            return;
        HDC hScreen = GetDC(nullptr);
        for (int nNumber = 0; nNumber <= 52; ++nNumber) {
            const int nID = nNumber == 0 ? IDB_CARD_BACK : ResCardImageID(nNumber);
            HBITMAP hBitmap = static_cast<HBITMAP>(LoadImageW(
                hModule, MAKEINTRESOURCEW(nID), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
            m_images.push_back(hBitmap ? PixelsOf(hScreen, hBitmap) : CPixels{});
            if (hBitmap)
                DeleteObject(hBitmap);
        }
        ReleaseDC(nullptr, hScreen);
        FreeLibrary(hModule);
    }
    bool IsLoaded() const { return m_images.size() == 53 && m_images[0].m_cx > 0; }
    // The card number shown (0 the back), -1 for no card image.
    int Identify(const CPixels& pixels) const
    {
        const auto it = std::find(m_images.begin(), m_images.end(), pixels);
        return it == m_images.end() ? -1 : static_cast<int>(it - m_images.begin());
    }

private:
    std::vector<CPixels> m_images;
};

// The card numbers five controls show. The screen catches up with a change a little after the
// program makes it, so the row counts once it is steady and, when it should change, differs
// from what it showed before (or has stayed the same for long: a deal can repeat a row).
std::vector<int> ReadCards(HWND hDlg, const CCardImages& images, const int (&ids)[5],
                           const std::vector<int>& before = {})
{
    using Clock = std::chrono::steady_clock;
    std::vector<int> numbers(5, -1);
    std::vector<int> last;
    Clock::time_point since = Clock::now();
    WaitFor([&] {
        for (int i = 0; i < 5; ++i)
            numbers[static_cast<std::size_t>(i)] =
                images.Identify(ScreenPixelsOf(GetDlgItem(hDlg, ids[i])));
        if (numbers != last) {
            last = numbers;
            since = Clock::now();
            return false;
        }
        const auto steady = Clock::now() - since;
        return std::count(numbers.begin(), numbers.end(), -1) == 0 &&
               steady >= std::chrono::milliseconds(150) &&
               (numbers != before || steady >= std::chrono::seconds(3));
    });
    return numbers;
}

std::string Describe(const std::vector<int>& numbers)
{
    std::string str;
    for (int n : numbers) {
        if (!str.empty())
            str += ' ';
        str += std::to_string(n);
    }
    return str;
}

bool Enabled(HWND hDlg, int nID)
{
    return IsWindowEnabled(GetDlgItem(hDlg, nID)) != FALSE;
}

bool Checked(HWND hDlg, int nID)
{
    return SendMessageW(GetDlgItem(hDlg, nID), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string CountMessage(int nLeft)
{
    return "カード交換はあと" + std::to_string(nLeft) + "回できます。";
}

// One deal: Start, the boxes of mask ticked and ChangeCard, Bet; the showdown against the scorer.
// shown holds the player's and the computer's rows as the last showdown left them.
void PlayDeal(HWND hDlg, const CCardImages& images, int nDeal, unsigned nMask,
              std::vector<int> (&shown)[2])
{
    const std::string strDeal = "deal " + std::to_string(nDeal) + ": ";
    SendMessageW(GetDlgItem(hDlg, IDC_START), BM_CLICK, 0, 0);
    if (RawTextOf(GetDlgItem(hDlg, IDC_MESSAGE)) != CountMessage(5))
        Fail(strDeal + "Start did not deal: " + RawTextOf(GetDlgItem(hDlg, IDC_MESSAGE)));
    if (!Enabled(hDlg, IDC_CHANGECARD) || !Enabled(hDlg, IDC_BET) || !Enabled(hDlg, IDC_START))
        Fail(strDeal + "the play buttons are not enabled after Start");
    const std::vector<int> backs = ReadCards(hDlg, images, kComputerCards, shown[1]);
    const std::vector<int> dealt = ReadCards(hDlg, images, kPlayerCards, shown[0]);
    if (std::count(dealt.begin(), dealt.end(), 0) + std::count(dealt.begin(), dealt.end(), -1) != 0)
        Fail(strDeal + "the player's cards are not five faces: " + Describe(dealt));
    if (std::count(backs.begin(), backs.end(), 0) != 5)
        Fail(strDeal + "the computer's cards are not face down: " + Describe(backs));

    std::vector<int> kept;
    for (int i = 0; i < 5; ++i) {
        const int nBox = IDC_EXCHANGE1 + i;
        if (nMask & (1u << i)) {
            SendMessageW(GetDlgItem(hDlg, nBox), BM_CLICK, 0, 0);
            if (!Checked(hDlg, nBox))
                Fail(strDeal + "BM_CLICK did not tick box " + std::to_string(nBox));
        } else {
            kept.push_back(dealt[static_cast<std::size_t>(i)]);
        }
    }
    SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDC_CHANGECARD, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDC_CHANGECARD)));
    // An exchange with no box ticked is no exchange.
    if (RawTextOf(GetDlgItem(hDlg, IDC_MESSAGE)) != CountMessage(nMask ? 4 : 5))
        Fail(strDeal +
             "ChangeCard did not count down: " + RawTextOf(GetDlgItem(hDlg, IDC_MESSAGE)));
    for (int nBox = IDC_EXCHANGE1; nBox <= IDC_EXCHANGE5; ++nBox)
        if (Checked(hDlg, nBox))
            Fail(strDeal + "ChangeCard left box " + std::to_string(nBox) + " ticked");

    SendMessageW(GetDlgItem(hDlg, IDC_BET), BM_CLICK, 0, 0);
    if (Enabled(hDlg, IDC_CHANGECARD) || Enabled(hDlg, IDC_BET))
        Fail(strDeal + "Bet left the play buttons enabled");
    const std::vector<int> player =
        ReadCards(hDlg, images, kPlayerCards, nMask ? dealt : std::vector<int>{});
    const std::vector<int> computer = ReadCards(hDlg, images, kComputerCards, backs);
    shown[0] = player;
    shown[1] = computer;
    for (int nCard : kept)
        if (std::find(player.begin(), player.end(), nCard) == player.end())
            Fail(strDeal + "the exchange lost kept card " + std::to_string(nCard));
    std::vector<int> all = player;
    all.insert(all.end(), computer.begin(), computer.end());
    std::sort(all.begin(), all.end());
    if (all.front() < 1 || std::adjacent_find(all.begin(), all.end()) != all.end())
        Fail(strDeal + "the showdown does not show ten different faces: " + Describe(player) +
             " / " + Describe(computer));

    std::string strShown = RawTextOf(GetDlgItem(hDlg, IDC_MESSAGE));
    const std::string strExpected = ExpectedShowdown(computer, player);
    if (strShown != strExpected)
        Fail(strDeal + "showdown text \"" + strShown + "\" where the scorer says \"" + strExpected +
             "\" for " + Describe(player) + " / " + Describe(computer));
    for (char& ch : strShown)
        if (ch == '\r' || ch == '\n')
            ch = ' ';
    std::printf("%s%s / %s: %s\n", strDeal.c_str(), Describe(player).c_str(),
                Describe(computer).c_str(), strShown.c_str());
}

HWND FindAbout()
{
    HWND hAbout = FindWindowW(L"#32770", L"Corvantaのﾊﾞｰｼﾞｮﾝ情報");
    return hAbout && IsWindowVisible(hAbout) ? hAbout : nullptr;
}

// The About box from the system menu's entry by a sent WM_SYSCOMMAND; null, with the failure
// said, when none opens.
HWND OpenAbout(HWND hDlg)
{
    // The command runs the About box's modal loop before it returns: it is sent without waiting.
    SendNotifyMessageW(hDlg, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    if (!WaitFor([] { return FindAbout() != nullptr; })) {
        Fail("WM_SYSCOMMAND IDM_ABOUTBOX opened no About box");
        return nullptr;
    }
    return FindAbout();
}

// Closes the About box hAbout by a sent IDOK; false, with the failure said, when it stays open
// or the table hDlg stays disabled.
bool CloseAbout(HWND hDlg, HWND hAbout)
{
    SendMessageW(hAbout, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // Nothing else reaches the program meanwhile: the ended dialog has to wake its own loop.
    if (WaitFor([&] { return !IsWindow(hAbout) && IsWindowEnabled(hDlg); }))
        return true;
    Fail("a sent IDOK left the About box open");
    return false;
}

// The About box from the system menu by a sent WM_SYSCOMMAND, closed by a sent IDOK.
void CheckAbout(HWND hDlg)
{
    HWND hAbout = OpenAbout(hDlg);
    if (!hAbout)
        return;
    if (IsWindowEnabled(hDlg))
        Fail("the table stays enabled under the About box");
    // Its icon control shows the icon's image for the DPI, 32 pixels at 96, and takes its size
    // (the icon itself lives in the program: under Wine another process cannot read it).
    const int nIcon = MulDiv(32, static_cast<int>(DpiOf(hAbout)), 96);
    const std::string strWanted = std::to_string(nIcon) + "x" + std::to_string(nIcon);
    std::string strIcon = "none";
    for (HWND hChild = GetWindow(hAbout, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT))
        if ((GetWindowLongW(hChild, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            RECT rc{};
            GetWindowRect(hChild, &rc);
            strIcon = std::to_string(rc.right - rc.left) + "x" + std::to_string(rc.bottom - rc.top);
        }
    if (strIcon != strWanted)
        Fail("the About box's icon control is " + strIcon + " at " + std::to_string(DpiOf(hAbout)) +
             " DPI, not " + strWanted);
    if (CloseAbout(hDlg, hAbout))
        std::printf("About box: opened by WM_SYSCOMMAND, closed by IDOK\n");
}

// Runs one part of the check and tallies it as passed when it added no failure.
void Part(int& nPassed, int& nFailed, const std::function<void()>& run)
{
    const int nBefore = s_nFailures;
    run();
    ++(s_nFailures == nBefore ? nPassed : nFailed);
}

// Presses Finish, which must close the table, and prints and returns the count: 0 when every
// part passed, 2 otherwise.
int FinishAndReport(HWND hDlg, int& nPassed, int& nFailed)
{
    Part(nPassed, nFailed, [&] {
        SendMessageW(GetDlgItem(hDlg, IDC_FINISH), BM_CLICK, 0, 0);
        if (!WaitFor([&] { return !IsWindow(hDlg); }))
            Fail("Finish did not close the table");
    });
    std::printf("%d passed, %d failed\n", nPassed, nFailed);
    return nFailed == 0 ? 0 : 2;
}

int Play(HWND hDlg, const std::wstring& wstrExe, int nDeals, bool bStay)
{
    const CCardImages images(wstrExe, DpiOf(hDlg));
    if (!images.IsLoaded()) {
        std::printf("FAILED: no card images in the program file\n");
        return 2;
    }
    int nPassed = 0;
    int nFailed = 0;
    Part(nPassed, nFailed, [&] {
        if (!Enabled(hDlg, IDC_START) || !Enabled(hDlg, IDC_FINISH) ||
            Enabled(hDlg, IDC_CHANGECARD) || Enabled(hDlg, IDC_BET))
            Fail("the buttons after start-up are not Start and Finish alone");
    });
    // The boxes of each deal in turn: none, one, a few, all five.
    constexpr unsigned kMasks[] = {0x00, 0x01, 0x0A, 0x1F, 0x15, 0x12};
    std::vector<int> shown[2];
    for (int nDeal = 1; nDeal <= nDeals; ++nDeal) {
        // The deck is seeded with the clock in seconds: a new second brings a new deal.
        const std::time_t nNow = std::time(nullptr);
        WaitFor([&] { return std::time(nullptr) != nNow; });
        Part(nPassed, nFailed, [&] {
            PlayDeal(hDlg, images, nDeal, kMasks[(nDeal - 1) % std::size(kMasks)], shown);
        });
    }
    if (bStay) {
        std::printf("%d passed, %d failed\n", nPassed, nFailed);
        return nFailed == 0 ? 0 : 2;
    }
    Part(nPassed, nFailed, [&] { CheckAbout(hDlg); });
    return FinishAndReport(hDlg, nPassed, nFailed);
}

// The screen reader's check. The cards and boxes are read through AccessibleObjectFromWindow, as
// a screen reader reads another program, and compared with what the table shows.

// The controls of a dialog in template order, with the key each is printed under: its id, or
// "static#N" for the N-th control without one.
std::vector<std::pair<std::string, HWND>> ControlsOf(HWND hDlg)
{
    std::vector<std::pair<std::string, HWND>> controls;
    int nStatic = 0;
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        const int nID = GetDlgCtrlID(hChild);
        controls.emplace_back(nID == -1 || nID == 0xFFFF ? "static#" + std::to_string(++nStatic)
                                                         : std::to_string(nID),
                              hChild);
    }
    return controls;
}

std::string Reading(HWND hWnd)
{
    const CAccReading reading = ReadAccessible(hWnd);
    if (!reading.m_bRead)
        return "none";
    return AccRoleWord(reading.m_nRole) + "|" + reading.m_strName + "|" + reading.m_strDescription +
           "|" + AccStateWords(reading.m_nState);
}

void PrintAccess(HWND hDlg)
{
    std::printf("acc.dialog=%s\n", Reading(hDlg).c_str());
    for (const auto& [strKey, hWnd] : ControlsOf(hDlg))
        std::printf("acc.%s=%s\n", strKey.c_str(), Reading(hWnd).c_str());
}

std::string CardName(int nNumber)
{
    return nNumber < 0 ? "?"
                       : ResImageName(nNumber == 0 ? IDB_CARD_BACK : IDB_CARD_FIRST + nNumber - 1);
}

// What only the screen reader's reading of the real program can tell after a step: each card
// is named by the card its image shows on screen, and each box described by the card above it
// (player and computer are the cards the images show; empty: none yet, no name). Every other
// reading (roles, names, states, the message, the group boxes, the About box) is the parity
// table's session of this deal, which every backend plays.
void ExpectCardsRead(const std::string& strWhere, HWND hDlg, const std::vector<int>& player,
                     const std::vector<int>& computer)
{
    const auto nameOf = [](const std::vector<int>& cards, int i) {
        return cards.empty() ? std::string() : CardName(cards[static_cast<std::size_t>(i)]);
    };
    for (int i = 0; i < 5; ++i) {
        const std::string strNumber = std::to_string(i + 1);
        const CAccReading box = ReadAccessible(GetDlgItem(hDlg, IDC_EXCHANGE1 + i));
        if (box.m_strDescription != nameOf(player, i))
            Fail(strWhere + ": box " + strNumber + " is described \"" + box.m_strDescription +
                 "\", where its card shows " + nameOf(player, i));
        const CAccReading mine = ReadAccessible(GetDlgItem(hDlg, kPlayerCards[i]));
        if (mine.m_strName != nameOf(player, i))
            Fail(strWhere + ": player's card " + strNumber + " is named \"" + mine.m_strName +
                 "\", where it shows " + nameOf(player, i));
        const CAccReading theirs = ReadAccessible(GetDlgItem(hDlg, kComputerCards[i]));
        if (theirs.m_strName != nameOf(computer, i))
            Fail(strWhere + ": computer's card " + strNumber + " is named \"" + theirs.m_strName +
                 "\", where it shows " + nameOf(computer, i));
    }
}

// The control of hDlg with the focus, as its thread has it; 0 for none.
int FocusOf(HWND hDlg)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(hDlg, nullptr), &info) || !info.hwndFocus ||
        GetParent(info.hwndFocus) != hDlg)
        return 0;
    return GetDlgCtrlID(info.hwndFocus);
}

// The step a check is in, and when it began, for the watchdog.
char s_szStep[128] = "start";
volatile DWORD s_dwStepStart = 0;

// Where the check is, at once: a check that hangs shows the step it hangs in.
void Progress(const char* pszStep)
{
    std::printf("%s\n", pszStep);
    std::fflush(stdout);
    lstrcpynA(s_szStep, pszStep, static_cast<int>(sizeof s_szStep));
    s_dwStepStart = GetTickCount();
}

// Ends the probe when one step of a check takes a minute: a call into the program that never
// returns fails the check with the step, instead of holding it until the script's timeout.
DWORD WINAPI Watchdog(void*)
{
    for (;;) {
        Sleep(1000);
        if (GetTickCount() - s_dwStepStart > 60000) {
            std::printf("FAILED: no progress for a minute in: %s\n", s_szStep);
            std::fflush(stdout);
            ExitProcess(3);
        }
    }
}

void StartWatchdog()
{
    s_dwStepStart = GetTickCount();
    if (HANDLE hThread = CreateThread(nullptr, 0, &Watchdog, nullptr, 0, nullptr))
        CloseHandle(hThread);
}

int Reader(HWND hDlg, const std::wstring& wstrExe)
{
    const CCardImages images(wstrExe, DpiOf(hDlg));
    if (!images.IsLoaded() || DpiOf(hDlg) != 96) {
        std::printf("FAILED: the reader check runs at 96 DPI, with the program's card images\n");
        return 2;
    }
    int nPassed = 0;
    int nFailed = 0;
    Progress("reader: after start-up");
    Part(nPassed, nFailed, [&] {
        ExpectCardsRead("after start-up", hDlg, {}, {});
        if (FocusOf(hDlg) != IDC_START)
            Fail("after start-up the focus is on " + std::to_string(FocusOf(hDlg)) + ", not Start");
    });
    std::vector<int> player, computer;
    Progress("reader: Start");
    Part(nPassed, nFailed, [&] {
        SendMessageW(GetDlgItem(hDlg, IDC_START), BM_CLICK, 0, 0);
        computer = ReadCards(hDlg, images, kComputerCards);
        player = ReadCards(hDlg, images, kPlayerCards);
        ExpectCardsRead("after Start", hDlg, player, computer);
    });
    Progress("reader: two boxes ticked");
    Part(nPassed, nFailed, [&] {
        SendMessageW(GetDlgItem(hDlg, IDC_EXCHANGE2), BM_CLICK, 0, 0);
        SendMessageW(GetDlgItem(hDlg, IDC_EXCHANGE5), BM_CLICK, 0, 0);
        ExpectCardsRead("with boxes 2 and 5 ticked", hDlg, player, computer);
    });
    Progress("reader: ChangeCard");
    Part(nPassed, nFailed, [&] {
        SendMessageW(GetDlgItem(hDlg, IDC_CHANGECARD), BM_CLICK, 0, 0);
        player = ReadCards(hDlg, images, kPlayerCards, player);
        ExpectCardsRead("after ChangeCard", hDlg, player, computer);
    });
    Progress("reader: Bet");
    Part(nPassed, nFailed, [&] {
        SendMessageW(GetDlgItem(hDlg, IDC_BET), BM_CLICK, 0, 0);
        player = ReadCards(hDlg, images, kPlayerCards, {});
        computer = ReadCards(hDlg, images, kComputerCards, computer);
        ExpectCardsRead("after Bet", hDlg, player, computer);
    });
    Progress("reader: Finish");
    return FinishAndReport(hDlg, nPassed, nFailed);
}

// The events check. A hook of another process hears a program's events only when it is set
// before the program starts: the probe starts the program itself.

// Takes in the events that reach the probe until bDone() holds (or the deadline passes), then
// for a moment more, so that an event too many is heard too.
void Listen(const std::function<bool()>& bDone)
{
    const auto listen = [](double dSeconds, const std::function<bool()>& bStop) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(dSeconds);
        while (!bStop() && std::chrono::steady_clock::now() < until) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
        }
    };
    listen(kDeadline, bDone);
    listen(0.5, [] { return false; });
}

int Events(const std::wstring& wstrExe)
{
    HWINEVENTHOOK hAlerts = SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr,
                                            &OnEventHeard, 0, 0, WINEVENT_OUTOFCONTEXT);
    HWINEVENTHOOK hNames = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE,
                                           nullptr, &OnEventHeard, 0, 0, WINEVENT_OUTOFCONTEXT);
    if (!hAlerts || !hNames) {
        std::printf("FAILED: no event hook\n");
        return 2;
    }
    std::wstring wstrCommand = L"\"" + wstrExe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, wstrCommand.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::printf("FAILED: cannot start the program\n");
        return 2;
    }
    HWND hDlg = nullptr;
    Listen([&] {
        hDlg = FindWindowW(L"#32770", L"Corvanta");
        return hDlg && IsWindowVisible(hDlg);
    });
    if (!hDlg) {
        std::printf("FAILED: no table window\n");
        TerminateProcess(process.hProcess, 1);
        return 2;
    }
    HWND hMessage = GetDlgItem(hDlg, IDC_MESSAGE);
    int nPassed = 0;
    int nFailed = 0;
    // The message area's alerts and name changes heard since index nFrom.
    const auto heardSince = [&](std::size_t nFrom, std::vector<CWinEvent>& alerts) {
        alerts.clear();
        std::size_t nNames = 0;
        for (std::size_t i = nFrom; i < g_heardEvents.size(); ++i) {
            if (g_heardEvents[i].m_hWnd != hMessage)
                continue;
            if (g_heardEvents[i].m_nEvent == EVENT_SYSTEM_ALERT)
                alerts.push_back(g_heardEvents[i]);
            else if (g_heardEvents[i].m_nObject == OBJID_CLIENT)
                ++nNames;
        }
        return nNames;
    };
    // One step by sent messages, and what a screen reader must hear of it: nNews alerts, each
    // read as the news (the message as spoken, then the cards), and as many name changes of the
    // message area.
    const auto step = [&](const std::string& strWhat, const std::function<void()>& act,
                          std::size_t nNews) {
        Progress(("events: " + strWhat).c_str());
        Part(nPassed, nFailed, [&] {
            const std::size_t nFrom = g_heardEvents.size();
            act();
            std::vector<CWinEvent> alerts;
            Listen([&] { return heardSince(nFrom, alerts) >= nNews && alerts.size() >= nNews; });
            const std::size_t nNames = heardSince(nFrom, alerts);
            if (alerts.size() != nNews || nNames != nNews)
                Fail(strWhat + ": " + std::to_string(alerts.size()) + " alerts and " +
                     std::to_string(nNames) + " name changes of the message area, not " +
                     std::to_string(nNews) + " each");
            const std::string strNews = SpokenText(RawTextOf(hMessage)) + " ";
            for (const CWinEvent& heard : alerts) {
                IAccessible* pAcc = nullptr;
                VARIANT child{};
                CAccReading reading;
                if (SUCCEEDED(AccessibleObjectFromEvent(
                        heard.m_hWnd, static_cast<DWORD>(heard.m_nObject),
                        static_cast<DWORD>(heard.m_nChild), &pAcc, &child)) &&
                    pAcc) {
                    reading = ReadAccObject(pAcc);
                    pAcc->Release();
                }
                if (AccRoleWord(reading.m_nRole) != "alert" ||
                    reading.m_strName.rfind(strNews, 0) != 0 ||
                    reading.m_strName.size() <= strNews.size())
                    Fail(strWhat + ": the alert reads as " + AccRoleWord(reading.m_nRole) + " \"" +
                         reading.m_strName + "\", not as the news \"" + strNews + "...\"");
                else
                    std::printf("%s: alert \"%s\"\n", strWhat.c_str(), reading.m_strName.c_str());
            }
        });
    };
    step(
        "Start", [&] { SendMessageW(GetDlgItem(hDlg, IDC_START), BM_CLICK, 0, 0); }, 1);
    step(
        "an exchange of one card",
        [&] {
            SendMessageW(GetDlgItem(hDlg, IDC_EXCHANGE1), BM_CLICK, 0, 0);
            SendMessageW(GetDlgItem(hDlg, IDC_CHANGECARD), BM_CLICK, 0, 0);
        },
        1);
    step(
        "an exchange of nothing",
        [&] { SendMessageW(GetDlgItem(hDlg, IDC_CHANGECARD), BM_CLICK, 0, 0); }, 0);
    step(
        "Bet", [&] { SendMessageW(GetDlgItem(hDlg, IDC_BET), BM_CLICK, 0, 0); }, 1);
    step(
        "Start again", [&] { SendMessageW(GetDlgItem(hDlg, IDC_START), BM_CLICK, 0, 0); }, 1);
    SendMessageW(GetDlgItem(hDlg, IDC_FINISH), BM_CLICK, 0, 0);
    Part(nPassed, nFailed, [&] {
        DWORD nExit = 1;
        if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(process.hProcess, &nExit) || nExit != 0)
            Fail("Finish did not end the program well");
    });
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    UnhookWinEvent(hAlerts);
    UnhookWinEvent(hNames);
    std::printf("%d passed, %d failed\n", nPassed, nFailed);
    return nFailed == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    // Sizes and pixels as the program sees them, not scaled to 96 DPI for the probe's sake.
    using PFN_SET_CONTEXT = BOOL(WINAPI*)(HANDLE);
    if (const auto pfnSetContext = reinterpret_cast<PFN_SET_CONTEXT>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext"))))
        pfnSetContext(reinterpret_cast<HANDLE>(-4));  // per monitor, version 2
    else
        SetProcessDPIAware();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (argc == 3 && std::string(argv[1]) == "events") {
        StartWatchdog();
        const std::string strExe = argv[2];
        return Events(std::wstring(strExe.begin(), strExe.end()));
    }
    // The table is the dialog-class window with the caption "Corvanta".
    HWND hDlg = FindWindowW(L"#32770", L"Corvanta");
    if (!hDlg || argc < 2)
        return 1;
    const std::string strCommand = argv[1];
    if (strCommand == "access") {
        HWND hAbout = FindAbout();
        PrintAccess(hAbout ? hAbout : hDlg);
        return 0;
    }
    if (strCommand == "reader" && argc == 3) {
        StartWatchdog();
        const std::string strExe = argv[2];
        return Reader(hDlg, std::wstring(strExe.begin(), strExe.end()));
    }
    if (strCommand == "state") {
        PrintState(hDlg);
        return 0;
    }
    if (strCommand == "layout")
        return CheckLayout(hDlg);
    if (strCommand == "play" && (argc == 4 || (argc == 5 && std::string(argv[4]) == "stay"))) {
        const std::string strExe = argv[2];
        return Play(hDlg, std::wstring(strExe.begin(), strExe.end()), std::atoi(argv[3]),
                    argc == 5);
    }
    if (strCommand == "finish") {
        SendMessageW(GetDlgItem(hDlg, IDC_FINISH), BM_CLICK, 0, 0);
        return 0;
    }
    if (strCommand == "menu") {
        HWND hMenu = FindWindowW(L"#32768", nullptr);
        return hMenu && IsWindowVisible(hMenu) ? 0 : 1;
    }
    if (strCommand == "where" && argc == 3) {
        HWND hControl = GetDlgItem(hDlg, std::atoi(argv[2]));
        RECT rect{};
        if (!hControl || !GetWindowRect(hControl, &rect))
            return 1;
        std::printf("%ld %ld\n", (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        return 0;
    }
    return 1;
}
