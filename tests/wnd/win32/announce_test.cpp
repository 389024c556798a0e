// What a screen reader hears of the Win32 backend while the table runs: an alert per
// announcement, and a name change of the message area per new message.
//
// The events are caught in process by a WinEvent hook and read back through the objects they
// point to (AccessibleObjectFromEvent), as a screen reader does, from inside the table's own
// modal loop.
#include "accread.h"
#include "resource.h"
#include "tablewindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lets the queued events reach the hook.
void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// The events of one kind from hWnd's client or own objects since index nFrom.
std::vector<CWinEvent> EventsOf(DWORD nEvent, HWND hWnd, std::size_t nFrom)
{
    std::vector<CWinEvent> events;
    for (std::size_t i = nFrom; i < g_heardEvents.size(); ++i)
        if (g_heardEvents[i].m_nEvent == nEvent && g_heardEvents[i].m_hWnd == hWnd)
            events.push_back(g_heardEvents[i]);
    return events;
}

CAccReading ReadEvent(const CWinEvent& event)
{
    IAccessible* pAcc = nullptr;
    VARIANT child{};
    if (FAILED(::AccessibleObjectFromEvent(event.m_hWnd, static_cast<DWORD>(event.m_nObject),
                                           static_cast<DWORD>(event.m_nChild), &pAcc, &child)) ||
        !pAcc)
        return {};
    CAccReading reading = ReadAccObject(pAcc);
    pAcc->Release();
    ::VariantClear(&child);
    return reading;
}

// What the run saw, for the test to judge once the table has ended.
struct CRun {
    std::vector<CAccReading> m_alerts;  // the two announcements, read after both were raised
    std::size_t m_nAlertEvents = 0;
    std::string m_strShown;            // the message on screen after Bet
    CAccReading m_messageAfterBet;     // the message area's object after Bet
    std::vector<std::size_t> m_names;  // name changes of the message area per step
};

CRun s_run;

void Click(HWND hDlg, int nID)
{
    ::SendMessageW(::GetDlgItem(hDlg, nID), BM_CLICK, 0, 0);
    Pump();
}

// Runs once the table's modal loop is going.
void Drive(HWND hDlg, CWnd& table)
{
    CWnd* pMessage = table.GetDlgItem(IDC_MESSAGE);
    HWND hMessage = pMessage->GetSafeHwnd();
    HWINEVENTHOOK hAlerts = ::SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr,
                                              &OnEventHeard, 0, 0, WINEVENT_OUTOFCONTEXT);
    HWINEVENTHOOK hNames = ::SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE,
                                             nullptr, &OnEventHeard, 0, 0, WINEVENT_OUTOFCONTEXT);

    // Two announcements, both read only after the second: each alert keeps its own text, as
    // the layer hands it, one line.
    std::size_t nFrom = g_heardEvents.size();
    pMessage->Announce("あなたの勝ちです。\r\nワンペア");
    pMessage->Announce("カード交換はあと4回できます。");
    Pump();
    const std::vector<CWinEvent> alerts = EventsOf(EVENT_SYSTEM_ALERT, hMessage, nFrom);
    s_run.m_nAlertEvents = alerts.size();
    for (const CWinEvent& event : alerts)
        s_run.m_alerts.push_back(ReadEvent(event));

    // A new message is news once; the same message set again is none.
    const auto names = [&](auto&& step) {
        const std::size_t nBefore = g_heardEvents.size();
        step();
        Pump();
        std::size_t n = 0;
        for (const CWinEvent& event : EventsOf(EVENT_OBJECT_NAMECHANGE, hMessage, nBefore))
            n += event.m_nObject == OBJID_CLIENT ? 1 : 0;
        s_run.m_names.push_back(n);
    };
    names([&] { Click(hDlg, IDC_START); });       // "あと5回": new
    names([&] { Click(hDlg, IDC_START); });       // "あと5回" again
    names([&] { Click(hDlg, IDC_CHANGECARD); });  // nothing ticked: "あと5回" again
    names([&] {
        Click(hDlg, IDC_EXCHANGE1);
        Click(hDlg, IDC_CHANGECARD);  // "あと4回": new
    });
    names([&] { Click(hDlg, IDC_BET); });  // the verdict: new
    wchar_t szShown[256] = {};
    ::GetWindowTextW(hMessage, szShown, 256);
    s_run.m_strShown = AccUtf8(szShown, ::lstrlenW(szShown));
    s_run.m_messageAfterBet = ReadAccessible(hMessage);

    ::UnhookWinEvent(hAlerts);
    ::UnhookWinEvent(hNames);
    ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FINISH, BN_CLICKED), 0);
}

TEST(CWin32Announce, EachAnnouncementIsOneAlertWithItsTextAndEachNewMessageOneNameChange)
{
    const CTableRun run = RunTable(&Drive);
    ASSERT_TRUE(run.m_bStarted);
    ASSERT_TRUE(run.m_bDriven) << "the table's loop never ran the drive";

    ASSERT_EQ(s_run.m_nAlertEvents, 2u);
    ASSERT_EQ(s_run.m_alerts.size(), 2u);
    EXPECT_EQ(AccRoleWord(s_run.m_alerts[0].m_nRole), "alert");
    EXPECT_EQ(s_run.m_alerts[0].m_strName, "あなたの勝ちです。 ワンペア");
    EXPECT_EQ(AccRoleWord(s_run.m_alerts[1].m_nRole), "alert");
    EXPECT_EQ(s_run.m_alerts[1].m_strName, "カード交換はあと4回できます。");

    const std::vector<std::size_t> names{1, 0, 0, 1, 1};
    EXPECT_EQ(s_run.m_names, names);
    // The screen keeps the verdict's lines; a screen reader hears them as one, with no space at
    // the end.
    ASSERT_NE(s_run.m_strShown.find("\r\n"), std::string::npos) << s_run.m_strShown;
    std::string strSpoken = s_run.m_strShown;
    for (std::size_t n; (n = strSpoken.find("\r\n")) != std::string::npos;)
        strSpoken.replace(n, 2, " ");
    while (!strSpoken.empty() && strSpoken.back() == ' ')
        strSpoken.pop_back();
    EXPECT_EQ(s_run.m_messageAfterBet.m_strName, strSpoken);
    EXPECT_EQ(AccRoleWord(s_run.m_messageAfterBet.m_nRole), "status");
}

}  // namespace
