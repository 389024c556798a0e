// The parity table on the Windows program: each session starts corvanta.exe afresh and plays it
// from outside, as a user and a screen reader would.
//
// Keys and clicks are real input (SendInput) to the program's foreground window; the focus is
// the program's thread's (GetGUIThreadInfo); texts, ticks and enabled states are read with sent
// messages, names, roles, states and descriptions through AccessibleObjectFromWindow. The window
// menu's entry and the close box are their system commands. A key "to" a dialog under another
// is posted to it, as no input can reach it otherwise.
//
// Usage: parity_win32 [GoogleTest flags]; the sessions file and the program are built in.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "accread.h"
#include "paritytest.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto kDeadline = std::chrono::seconds(20);     // for the program to get anywhere
constexpr auto kSettle = std::chrono::milliseconds(60);  // a step's effects to show

std::string TextOf(HWND hWnd)
{
    wchar_t szText[512] = {};
    SendMessageW(hWnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(szText));
    std::string str = AccUtf8(szText, lstrlenW(szText));
    // Line breaks as "\n", as every runner reports texts.
    for (std::size_t n; (n = str.find("\r\n")) != std::string::npos;)
        str.erase(n, 1);
    return str;
}

unsigned ParityStates(long nState)
{
    return (nState & STATE_SYSTEM_CHECKED ? unsigned{kParityChecked} : 0u) |
           (nState & STATE_SYSTEM_UNAVAILABLE ? unsigned{kParityUnavailable} : 0u) |
           (nState & STATE_SYSTEM_FOCUSED ? unsigned{kParityFocused} : 0u);
}

CParityControlState StateOf(HWND hWnd, bool bImage)
{
    CParityControlState state;
    // An image control's text is its resource number, no text of the program's.
    state.m_strText = bImage ? std::string() : TextOf(hWnd);
    const CAccReading reading = ReadAccessible(hWnd);
    state.m_strName = reading.m_strName;
    state.m_strDescription = reading.m_strDescription;
    state.m_strRole = reading.m_bRead ? AccRoleWord(reading.m_nRole) : "none";
    state.m_nStates = ParityStates(reading.m_nState);
    state.m_bChecked = SendMessageW(hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
    state.m_bEnabled = IsWindowEnabled(hWnd) != FALSE;
    return state;
}

// The program under test, started afresh for each session.
class CProgram {
public:
    CProgram()
    {
        std::string strExe = CORVANTA_EXE;
        std::wstring wstrCommand = L"\"" + std::wstring(strExe.begin(), strExe.end()) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, wstrCommand.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &m_process))
            return;
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        while (!(m_hTable = Find(L"Corvanta")) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~CProgram()
    {
        if (m_process.hProcess) {
            if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(m_process.hProcess, 1);
            WaitForSingleObject(m_process.hProcess, 5000);
            CloseHandle(m_process.hProcess);
            CloseHandle(m_process.hThread);
        }
    }
    CProgram(const CProgram&) = delete;
    CProgram& operator=(const CProgram&) = delete;

    HWND Table() const { return m_hTable; }
    bool HasEnded() const
    {
        return !m_process.hProcess || WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0;
    }
    // The program's visible dialog with this caption, null for none.
    HWND Find(const wchar_t* pwszCaption) const
    {
        HWND hWnd = nullptr;
        while ((hWnd = FindWindowExW(nullptr, hWnd, L"#32770", pwszCaption))) {
            DWORD nProcess = 0;
            GetWindowThreadProcessId(hWnd, &nProcess);
            if (nProcess == m_process.dwProcessId && IsWindowVisible(hWnd))
                return hWnd;
        }
        return nullptr;
    }
    HWND About() const { return Find(L"Corvantaのﾊﾞｰｼﾞｮﾝ情報"); }
    // The open dialog: the About box while it is open over the table.
    HWND Open() const
    {
        if (HasEnded())
            return nullptr;
        if (HWND hAbout = About())
            return hAbout;
        return IsWindow(m_hTable) && IsWindowVisible(m_hTable) ? m_hTable : nullptr;
    }
    int TemplateOf(HWND hDlg) const
    {
        return hDlg == m_hTable ? IDD_CORVANTA_DIALOG : IDD_ABOUTBOX;
    }

    CParitySnapshot Snapshot() const
    {
        CParitySnapshot snap;
        HWND hDlg = Open();
        snap.m_bEnded = !hDlg || !IsWindow(m_hTable);
        if (!hDlg)
            return snap;
        snap.m_nWindow = TemplateOf(hDlg);
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        HWND hFocus = GetGUIThreadInfo(m_process.dwThreadId, &info) ? info.hwndFocus : nullptr;
        std::vector<HWND> children;
        std::vector<int> ids;
        for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            const int nID = GetDlgCtrlID(h);
            children.push_back(h);
            ids.push_back(nID == 0xFFFF ? -1 : nID);  // a DIALOG template's ids are 16 bits
        }
        const std::vector<std::string> symbols = ParitySymbolsOf(ids);
        for (std::size_t i = 0; i < children.size(); ++i) {
            wchar_t szClass[16] = {};
            GetClassNameW(children[i], szClass, 16);
            const LONG nType = GetWindowLongW(children[i], GWL_STYLE) & SS_TYPEMASK;
            const bool bImage =
                lstrcmpiW(szClass, L"Static") == 0 && (nType == SS_ICON || nType == SS_BITMAP);
            snap.m_controls[symbols[i]] = StateOf(children[i], bImage);
            if (children[i] == hFocus)
                snap.m_strFocus = symbols[i];
        }
        snap.m_controls["dialog"] = StateOf(hDlg, false);
        return snap;
    }

    void Perform(const CParityStep& step) const
    {
        HWND hDlg = Open();
        switch (step.m_kind) {
        case ParityStepKind::Open:
            break;
        case ParityStepKind::Key:
            if (step.m_nTarget) {
                PostKey(step.m_nTarget == IDD_CORVANTA_DIALOG ? m_hTable : About(), step.m_key);
                break;
            }
            Foreground(hDlg);
            Keys(step.m_key, true, true);
            break;
        case ParityStepKind::KeyDown:
            Foreground(hDlg);
            Keys(step.m_key, true, false);
            break;
        case ParityStepKind::KeyUp:
            Foreground(hDlg);
            Keys(step.m_key, false, true);
            break;
        case ParityStepKind::Click:
            Foreground(hDlg);
            Click(GetDlgItem(hDlg, step.m_control.m_nID));
            break;
        case ParityStepKind::Press:
            Press(GetDlgItem(hDlg, step.m_control.m_nID));
            break;
        case ParityStepKind::Menu:
            PostMessageW(m_hTable, WM_SYSCOMMAND, static_cast<WPARAM>(step.m_nCommand), 0);
            break;
        case ParityStepKind::Close:
            PostMessageW(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        }
    }

    // Waits until what the program shows stops changing after a step, or it has ended, then
    // reads it. The wait watches what sent messages read, which costs little; a screen reader's
    // reading comes once, at the end.
    CParitySnapshot Settle() const
    {
        // The program's thread answers a sent message only between the messages it handles:
        // the first answer comes once the step's input waits in its queue, the second once it
        // has been handled (or once a dialog it opened runs its own loop).
        for (int i = 0; i < 2; ++i)
            if (HWND hDlg = Open())
                SendMessageTimeoutW(hDlg, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
        std::this_thread::sleep_for(kSettle);
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        std::wstring wstrLast = Shown();
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            if (!Open() && !HasEnded())
                WaitForSingleObject(m_process.hProcess, 2000);  // the table is going away
            std::wstring wstrNow = Shown();
            if (wstrNow == wstrLast || std::chrono::steady_clock::now() > deadline)
                return Snapshot();
            wstrLast = std::move(wstrNow);
        }
    }

    // A menu the step opened (the system menu is the window's menu): noted, and closed with
    // Esc as a player closes it, one Esc at a time while the program's thread is in a menu.
    bool ClosePopup() const
    {
        for (int i = 0; i < 2; ++i)
            if (HWND hDlg = Open())
                SendMessageTimeoutW(hDlg, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
        const auto inMenu = [this](DWORD dwFlags) {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            return GetGUIThreadInfo(m_process.dwThreadId, &info) && (info.flags & dwFlags);
        };
        const bool bPopup = PopupShown();
        for (int i = 0; i < 3 && inMenu(GUI_INMENUMODE | GUI_POPUPMENUMODE); ++i) {
            Keys(CParityKey{"Esc", VK_ESCAPE, false, false}, true, true);
            std::this_thread::sleep_for(kSettle);
        }
        return bPopup;
    }

private:
    // A popup menu of the program's thread is shown. The system menu that a key opens is
    // tracked as a menu bar's is (the thread is in menu mode, not in popup mode), so the popup
    // window itself is looked for. Which entry it has selected is the system's to show (the
    // first, as the system opens a menu by a key); another process cannot read it under Wine.
    bool PopupShown() const
    {
        HWND hPopup = nullptr;
        while ((hPopup = FindWindowExW(nullptr, hPopup, L"#32768", nullptr)))
            if (GetWindowThreadProcessId(hPopup, nullptr) == m_process.dwThreadId &&
                IsWindowVisible(hPopup))
                return true;
        return false;
    }

    // What the open dialog shows, in one string: its window and focus, and each control's
    // text, tick, enabled state and image.
    std::wstring Shown() const
    {
        HWND hDlg = Open();
        if (!hDlg)
            return L"ended";
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        HWND hFocus = GetGUIThreadInfo(m_process.dwThreadId, &info) ? info.hwndFocus : nullptr;
        std::wstring wstr = std::to_wstring(reinterpret_cast<std::uintptr_t>(hDlg)) + L" " +
                            std::to_wstring(reinterpret_cast<std::uintptr_t>(hFocus));
        for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            wchar_t szText[512] = {};
            SendMessageW(h, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(szText));
            wstr += L"|" + std::wstring(szText) + L" " +
                    std::to_wstring(SendMessageW(h, BM_GETCHECK, 0, 0)) +
                    (IsWindowEnabled(h) ? L" on " : L" off ") +
                    std::to_wstring(SendMessageW(h, STM_GETIMAGE, IMAGE_BITMAP, 0));
        }
        return wstr;
    }

    static void Foreground(HWND hDlg)
    {
        if (hDlg && GetForegroundWindow() != hDlg)
            SetForegroundWindow(hDlg);
    }

    // The keys of the keyboard's own blocks that share their scan codes with the number pad's
    // (the arrows) or have a two-byte one (the Menu key): without the extended flag the system
    // takes an arrow's scan code for the pad's 4, 8, 6 or 2.
    static bool IsExtendedKey(WORD nVk)
    {
        return nVk == VK_LEFT || nVk == VK_UP || nVk == VK_RIGHT || nVk == VK_DOWN ||
               nVk == VK_APPS;
    }

    static INPUT Key(WORD nVk, bool bDown)
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = nVk;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(nVk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags =
            (bDown ? 0 : KEYEVENTF_KEYUP) | (IsExtendedKey(nVk) ? KEYEVENTF_EXTENDEDKEY : 0);
        return input;
    }

    // The chord's keys pressed (bDown) and let go (bUp), the modifiers around the key.
    static void Keys(const CParityKey& key, bool bDown, bool bUp)
    {
        std::vector<INPUT> inputs;
        const WORD nVk = static_cast<WORD>(key.m_nVk);
        if (bDown) {
            if (key.m_bShift)
                inputs.push_back(Key(VK_SHIFT, true));
            if (key.m_bAlt)
                inputs.push_back(Key(VK_MENU, true));
            inputs.push_back(Key(nVk, true));
        }
        if (bUp) {
            inputs.push_back(Key(nVk, false));
            if (key.m_bAlt)
                inputs.push_back(Key(VK_MENU, false));
            if (key.m_bShift)
                inputs.push_back(Key(VK_SHIFT, false));
        }
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }

    // The control's default action, as a screen reader invokes it through MSAA.
    static void Press(HWND hControl)
    {
        IAccessible* pAcc = nullptr;
        if (FAILED(AccessibleObjectFromWindow(hControl, static_cast<DWORD>(OBJID_CLIENT),
                                              IID_IAccessible, reinterpret_cast<void**>(&pAcc))) ||
            !pAcc) {
            ADD_FAILURE() << "no accessible object to press";
            return;
        }
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        if (FAILED(pAcc->accDoDefaultAction(self)))
            ADD_FAILURE() << "the default action failed";
        pAcc->Release();
    }

    static void Click(HWND hControl)
    {
        RECT rc{};
        GetWindowRect(hControl, &rc);
        SetCursorPos((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        INPUT inputs[2] = {};
        inputs[0].type = inputs[1].type = INPUT_MOUSE;
        inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, inputs, sizeof(INPUT));
    }

    // A key to a window that takes no input: as the messages the system would make of it.
    static void PostKey(HWND hWnd, const CParityKey& key)
    {
        const UINT nDown = key.m_bAlt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        const UINT nUp = key.m_bAlt ? WM_SYSKEYUP : WM_KEYUP;
        const LPARAM lAlt = key.m_bAlt ? (LPARAM{1} << 29) : 0;
        const LPARAM lScan = static_cast<LPARAM>(MapVirtualKeyW(key.m_nVk, MAPVK_VK_TO_VSC)) << 16;
        const LPARAM lExtended = IsExtendedKey(static_cast<WORD>(key.m_nVk)) ? LPARAM{1} << 24 : 0;
        PostMessageW(hWnd, nDown, key.m_nVk, 1 | lScan | lExtended | lAlt);
        PostMessageW(hWnd, nUp, key.m_nVk, 1 | lScan | lExtended | lAlt | (LPARAM{3} << 30));
    }

    PROCESS_INFORMATION m_process{};
    HWND m_hTable = nullptr;
};

class CParityWin32Test : public ::testing::TestWithParam<CParitySession> {
protected:
    static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    static void TearDownTestSuite() { CoUninitialize(); }
};

TEST_P(CParityWin32Test, Session)
{
    const CParitySession& session = GetParam();
    ASSERT_GT(session.m_steps.size(), 0u) << session.m_strTitle;
    CProgram program;
    ASSERT_NE(program.Table(), nullptr) << "the program showed no table";
    CParitySnapshot before = program.Settle();
    for (const CParityStep& step : session.m_steps) {
        program.Perform(step);
        CParitySnapshot after = step.m_kind == ParityStepKind::Open ? before : program.Settle();
        // A menu is looked for once the key has been handled, when the program has settled
        // (its thread answers sent messages before it takes the key from its queue), and the
        // program read again once the menu is closed.
        const bool bPopup = step.m_kind == ParityStepKind::Key && program.ClosePopup();
        if (bPopup)
            after = program.Settle();
        after.m_bPopup = bPopup;
        ExpectParityStep(step, before, after);
        before = after;
        if (after.m_bEnded)
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Parity, CParityWin32Test,
                         ::testing::ValuesIn(ParityTestSessions(CORVANTA_PARITY_SESSIONS)),
                         ParityTestName);

}  // namespace
