// A long seeded run of random user actions with the table's invariants checked after each.
#include "table_fixture.h"
#include "testseed.h"

#include "cardimage.h"

#include <random>
#include <set>

namespace {

// Checks what must hold after any action; the text says which rule broke.
std::string BrokenRule(const CHeadlessWindow& w, const CTableProbe& dlg)
{
    std::multiset<int> numbers;
    for (const Card& c : g_pDeck->m_cards)
        numbers.insert(c.number);
    for (int i = 0; i < 5; ++i) {
        numbers.insert(dlg.ComputerHand().GetCard(i).number);
        numbers.insert(dlg.PlayerHand().GetCard(i).number);
    }
    for (int n = 1; n <= 52; ++n)
        if (numbers.count(n) != 1)
            return "card " + std::to_string(n) + " not present exactly once";
    if (numbers.size() != 52)
        return "more than 52 cards";
    if (CBitmap::GetLiveCount() > 10)
        return "more than ten images held";

    const bool bPlay = w.IsEnabled(IDC_CHANGECARD);
    if (w.IsEnabled(IDC_BET) != bPlay)
        return "ChangeCard and Bet disagree";
    const bool bShown = w.GetImageID(kPlayerPlaces[0]) != 0;
    const bool bFaceUp = w.GetImageID(kComputerPlaces[0]) != IDB_CARD_BACK && bShown;
    for (int i = 0; i < 5; ++i) {
        const Card player = dlg.PlayerHand().GetCard(i);
        const Card computer = dlg.ComputerHand().GetCard(i);
        if (bShown &&
            w.GetImageID(kPlayerPlaces[i]) != static_cast<UINT>(ResCardImageID(player.number)))
            return "player's image differs from the hand";
        if (i > 0 && bShown && player.rank < dlg.PlayerHand().GetCard(i - 1).rank)
            return "player's hand not sorted";
        if (bFaceUp &&
            w.GetImageID(kComputerPlaces[i]) != static_cast<UINT>(ResCardImageID(computer.number)))
            return "computer's image differs from the hand";
        if (bFaceUp && i > 0 && computer.rank < dlg.ComputerHand().GetCard(i - 1).rank)
            return "computer's hand not sorted";
    }
    const std::string strMessage = w.GetText(IDC_MESSAGE);
    if (bPlay) {
        const int nLeft = dlg.PlayerHand().GetExchangesLeft();
        if (nLeft < 1 || nLeft > 5)
            return "exchanges left out of range while dealt";
        if (strMessage != "カード交換はあと" + std::to_string(nLeft) + "回できます。")
            return "count message does not match";
        if (bFaceUp)
            return "computer's cards face up during the deal";
    } else if (bShown) {
        CHand computer = dlg.ComputerHand();
        CHand player = dlg.PlayerHand();
        if (!bFaceUp || strMessage != BuildVerdictText(computer.Evaluate(), player.Evaluate()))
            return "showdown not shown";
    } else if (!strMessage.empty()) {
        return "message before the first deal";
    }
    return {};
}

// A clock that moves on a second at each reading, so that every Start deals anew and a run
// deals the same cards every time.
std::int64_t s_nClock = 0;

std::int64_t TickingClock()
{
    return s_nClock++;
}

TEST_F(CTableTest, RandomActionsKeepEveryRule)
{
    // Runs of random clicks, keys and system commands; Esc and Enter on a box end the table,
    // which then opens again, as a new run of the program would. The actions and the deals
    // come from the seed and the clock printed with any failure, so a failure replays.
    const std::uint32_t kSeed = TestSeed(20261220);
    constexpr std::int64_t kClockStart = 1700000000;
    SCOPED_TRACE("action seed " + std::to_string(kSeed) + ", clock from " +
                 std::to_string(kClockStart));
    s_nClock = kClockStart;
    SetRandomSeam(nullptr, &TickingClock);
    std::mt19937 rng(kSeed);
    constexpr int kActions = 100000;
    int nDone = 0;
    int nOpened = 0;
    while (nDone < kActions) {
        ++nOpened;
        Play([&](CHeadlessWindow& w) {
            while (nDone < kActions && !w.IsEnded()) {
                const int nAction = static_cast<int>(rng() % 16);
                if (nAction < 5)
                    w.Click(kBoxes[nAction]);
                else if (nAction < 8)
                    w.Click(IDC_CHANGECARD);
                else if (nAction == 8)
                    w.Click(IDC_BET);
                else if (nAction == 9)
                    w.Click(IDC_START);
                else if (nAction == 10)
                    w.Key(VK_TAB);
                else if (nAction == 11)
                    w.Key(rng() % 8 == 0 ? VK_RETURN : VK_SPACE);
                else if (nAction == 12)
                    w.SysCommand(IDM_ABOUTBOX);
                else if (nAction == 13)
                    w.MouseMove(IDC_START);
                else if (nAction == 14 && rng() % 50 == 0)
                    w.Key(VK_ESCAPE);
                else
                    w.Click(IDC_START + static_cast<int>(rng() % 3));
                ++nDone;
                const std::string strBroken = w.IsEnded() ? std::string() : BrokenRule(w, m_dlg);
                ASSERT_EQ(strBroken, "") << "after action " << nDone;
            }
        });
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(CBitmap::GetLiveCount(), 0);
    }
    EXPECT_GT(nOpened, 1);
}

}  // namespace
