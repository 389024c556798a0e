// corvanta_probe: reads the running table window from outside, for the Windows smoke test.
//
// Usage: corvanta_probe state      prints one "key=value" line per fact of the table window
//        corvanta_probe where ID   prints the screen centre "x y" of control ID
//        corvanta_probe menu       exits 0 while a popup menu is shown
// Exits 1 (printing nothing) when no table window is open. Texts are printed as UTF-8.
// The window icon is left to the screenshots: Wine does not carry WM_GETICON across processes.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>
#include <fcntl.h>
#include <io.h>

#include "resource.h"

#include <cstdio>
#include <cstdlib>
#include <string>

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
        WideCharToMultiByte(CP_UTF8, 0, wstr.data(), nSource, str.data(), nBytes, nullptr,
                            nullptr);
    return str;
}

std::string TextOf(HWND hWnd)
{
    wchar_t szText[512] = {};
    // WM_GETTEXT is carried across processes, GetWindowTextW on a control of another is not.
    SendMessageW(hWnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(szText));
    std::string str = Utf8(szText);
    // One line per fact: line breaks of the message area are shown as "|".
    std::string strLine;
    for (char ch : str) {
        if (ch == '\r')
            continue;
        strLine += ch == '\n' ? '|' : ch;
    }
    return strLine;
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
    if (lstrcmpiW(szClass, TOOLTIPS_CLASSW) == 0 && GetWindow(hWnd, GW_OWNER) == pSearch->m_hOwner) {
        pSearch->m_hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

void PrintState(HWND hDlg)
{
    std::printf("caption=%s\n", TextOf(hDlg).c_str());
    std::printf("enabled=%d\n", IsWindowEnabled(hDlg) ? 1 : 0);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const bool bFocus = GetGUIThreadInfo(GetWindowThreadProcessId(hDlg, nullptr), &info) &&
                        info.hwndFocus && GetParent(info.hwndFocus) == hDlg;
    std::printf("focus=%d\n", bFocus ? GetDlgCtrlID(info.hwndFocus) : 0);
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
                search.m_hFound ? static_cast<int>(SendMessageW(search.m_hFound, TTM_GETTOOLCOUNT, 0, 0)) : -1);
    std::printf("tooltip.visible=%d\n", search.m_hFound && IsWindowVisible(search.m_hFound) ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    // The table is the dialog-class window with the caption "Corvanta".
    HWND hDlg = FindWindowW(L"#32770", L"Corvanta");
    if (!hDlg || argc < 2)
        return 1;
    const std::string strCommand = argv[1];
    if (strCommand == "state") {
        PrintState(hDlg);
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
