// The game flow played through the headless table: phases, transitions, exchanges, showdown.
#include "table_fixture.h"

#include <string>

namespace {

// Scripted clicks are played on the headless table, and its buttons, images and message are then
// compared with the hands held in m_dlg. Act turns a script string into clicks and IsInPhase
// judges the result, so a CTransition row needs only a script and the state it ends in. The later
// tests follow particular cards through deals and exchanges. Table access happens inside Play's
// driver, while the dialog is open. The fixture stops the clock so that a test deals the same
// cards on each run, and chosen values must be queued before the click that draws them.
enum class Phase { NotDealt, Dealt, Shown };

std::string CountText(int n)
{
    return "カード交換はあと" + std::to_string(n) + "回できます。";
}

// Checks everything the table shows against the phase it should be in.
::testing::AssertionResult IsInPhase(const CHeadlessWindow& w, const CTableProbe& dlg, Phase phase,
                                     int nLeft = 5)
{
    const bool bPlay = phase == Phase::Dealt;
    if (w.IsEnabled(IDC_CHANGECARD) != bPlay || w.IsEnabled(IDC_BET) != bPlay)
        return ::testing::AssertionFailure()
               << "play buttons enabled: " << w.IsEnabled(IDC_CHANGECARD);
    for (int nID : {IDC_START, IDC_FINISH, IDC_EXCHANGE1, IDC_EXCHANGE2, IDC_EXCHANGE3,
                    IDC_EXCHANGE4, IDC_EXCHANGE5})
        if (!w.IsEnabled(nID))
            return ::testing::AssertionFailure() << nID << " disabled";
    for (int i = 0; i < 5; ++i) {
        const UINT nPlayer = w.GetImageID(kPlayerPlaces[i]);
        const UINT nComputer = w.GetImageID(kComputerPlaces[i]);
        // A face's image ID is 251 plus the card's number, so card 1 gives 252 and card 52 gives
        // 303.
        const UINT nPlayerFace = static_cast<UINT>(251 + dlg.PlayerHand().GetCard(i).number);
        const UINT nComputerFace = static_cast<UINT>(251 + dlg.ComputerHand().GetCard(i).number);
        // The hands already hold cards before the first Start, so NotDealt has to expect image 0,
        // no picture, instead of deriving an ID from them.
        const UINT nWantPlayer = phase == Phase::NotDealt ? 0 : nPlayerFace;
        const UINT nWantComputer = phase == Phase::NotDealt ? 0
                                   : phase == Phase::Dealt  ? static_cast<UINT>(IDB_CARD_BACK)
                                                            : nComputerFace;
        if (nPlayer != nWantPlayer || nComputer != nWantComputer)
            return ::testing::AssertionFailure()
                   << "place " << i << " shows " << nPlayer << "/" << nComputer << ", want "
                   << nWantPlayer << "/" << nWantComputer;
    }
    // Stays empty for NotDealt, where the table must show no message.
    std::string strWant;
    if (phase == Phase::Dealt) {
        strWant = CountText(nLeft);
        // The count is compared in this branch only; for NotDealt and Shown, nLeft does not affect
        // the result.
        if (dlg.PlayerHand().GetExchangesLeft() != nLeft)
            return ::testing::AssertionFailure()
                   << "exchanges left " << dlg.PlayerHand().GetExchangesLeft();
    } else if (phase == Phase::Shown) {
        // Evaluate is called on copies because the probe hands out const references; the table's
        // own hands stay as they were shown.
        CHand computer = dlg.ComputerHand();
        CHand player = dlg.PlayerHand();
        strWant = BuildVerdictText(computer.Evaluate(), player.Evaluate());
    }
    if (w.GetText(IDC_MESSAGE) != strWant)
        return ::testing::AssertionFailure() << "message \"" << w.GetText(IDC_MESSAGE) << "\"";
    return ::testing::AssertionSuccess();
}

// Plays a script of actions: S Start, C ChangeCard, B Bet, 1 to 5 tick that box.
void Act(CHeadlessWindow& w, const std::string& strScript)
{
    // A digit picks its box by distance from '1', so '3' clicks kBoxes[2]. Other characters are
    // skipped, and an empty script leaves the table as it opened.
    for (char c : strScript) {
        if (c == 'S')
            w.Click(IDC_START);
        else if (c == 'C')
            w.Click(IDC_CHANGECARD);
        else if (c == 'B')
            w.Click(IDC_BET);
        else if (c >= '1' && c <= '5')
            w.Click(kBoxes[c - '1']);
    }
}

struct CTransition {
    const char* m_pszName;
    const char* m_pszScript;
    Phase m_phase;
    int m_nLeft;
    const char* m_pszTicked;  // boxes ticked afterwards
};

// GoogleTest finds this overload by argument type and prints the row's name for the parameter
// instead of its raw bytes.
void PrintTo(const CTransition& t, std::ostream* pOut)
{
    *pOut << t.m_pszName;
}

class CTransitionTest : public CTableTest, public ::testing::WithParamInterface<CTransition> {};

TEST_P(CTransitionTest, EndsInPhase)
{
    const CTransition& t = GetParam();
    Play([&](CHeadlessWindow& w) {
        Act(w, t.m_pszScript);
        EXPECT_TRUE(IsInPhase(w, m_dlg, t.m_phase, t.m_nLeft));
        // Box i is expected to be ticked exactly when its digit is in the list: "25" means boxes 2
        // and 5, and an empty list requires all five to be clear.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(w.IsChecked(kBoxes[i]),
                      std::string(t.m_pszTicked).find(char('1' + i)) != std::string::npos)
                << "box " << i + 1;
        // The order of the player's cards is checked only once Start has been pressed; the hand
        // dealt at start-up is let through unsorted.
        EXPECT_TRUE(IsSorted(m_dlg.PlayerHand()) || t.m_phase == Phase::NotDealt);
    });
}

// An exchange costs one however many boxes are ticked, and clears the ticks; a press with no tick
// costs nothing. "S1C23C4B" thus exchanges twice, 5 to 3, and the 4 ticked afterwards survives the
// Bet. GoogleTest needs each row's name to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, CTransitionTest,
    ::testing::Values(CTransition{"StartUp", "", Phase::NotDealt, 5, ""},
                      CTransition{"TicksBeforeStartDoNothing", "13CB", Phase::NotDealt, 5, "13"},
                      CTransition{"Start", "S", Phase::Dealt, 5, ""},
                      CTransition{"StartClearsTicks", "24S", Phase::Dealt, 5, ""},
                      CTransition{"ExchangeWithTick", "S1C", Phase::Dealt, 4, ""},
                      CTransition{"ExchangeAllFiveCostsOne", "S12345C", Phase::Dealt, 4, ""},
                      CTransition{"ExchangeWithoutTick", "SC", Phase::Dealt, 5, ""},
                      CTransition{"CountsDown", "S1C2C3C4C", Phase::Dealt, 1, ""},
                      CTransition{"EmptyPressesAtOneWait", "S1C2C3C4CCCC", Phase::Dealt, 1, ""},
                      CTransition{"FifthExchangeShowsDown", "S1C2C3C4C5C", Phase::Shown, 0, ""},
                      CTransition{"BetRightAfterStart", "SB", Phase::Shown, 5, ""},
                      CTransition{"BetAfterExchanges", "S1C23C4B", Phase::Shown, 3, "4"},
                      CTransition{"TicksBeforeBetStay", "S25B", Phase::Shown, 5, "25"},
                      CTransition{"NoPressAfterShowdown", "SB1CB", Phase::Shown, 5, "1"},
                      CTransition{"StartMidDeal", "S1C2C34S", Phase::Dealt, 5, ""},
                      CTransition{"StartAfterShowdown", "S3BS", Phase::Dealt, 5, ""}),
    [](const auto& info) { return std::string(info.param.m_pszName); });

TEST_F(CTableTest, StartUpDealsBothHandsAndShowsNothing)
{
    Play([&](CHeadlessWindow& w) {
        // Two hands of five have left the 52-card deck. Both are dealt on opening, although
        // nothing is shown yet.
        EXPECT_EQ(g_pDeck->m_cards.size(), 42u);
        for (int i = 0; i < 5; ++i) {
            EXPECT_NE(m_dlg.ComputerHand().GetCard(i).suit, 0);
            EXPECT_NE(m_dlg.PlayerHand().GetCard(i).suit, 0);
        }
        EXPECT_EQ(w.GetFocusID(), IDC_START);
        EXPECT_EQ(w.GetText(IDC_MESSAGE), "");
        EXPECT_EQ(w.GetCaption(), "Corvanta");
    });
}

TEST_F(CTableTest, CountMessagesThenShowdownOnFifthExchange)
{
    Play([&](CHeadlessWindow& w) {
        w.Click(IDC_START);
        EXPECT_EQ(w.GetText(IDC_MESSAGE), kStartText);
        // n is the count expected after the exchange, so the loop makes four. Box 3 is ticked anew
        // each round because an exchange clears it; the fifth exchange, below, brings the showdown
        // instead of a count of 0.
        for (int n = 4; n >= 1; --n) {
            w.Click(IDC_EXCHANGE3);
            w.Click(IDC_CHANGECARD);
            EXPECT_EQ(w.GetText(IDC_MESSAGE), CountText(n));
        }
        w.Click(IDC_EXCHANGE1);
        w.Click(IDC_CHANGECARD);
        EXPECT_TRUE(IsInPhase(w, m_dlg, Phase::Shown));
    });
}

TEST_F(CTableTest, ExchangeWithoutTickChangesNothing)
{
    Play([&](CHeadlessWindow& w) {
        w.Click(IDC_START);
        w.Click(IDC_EXCHANGE2);
        w.Click(IDC_CHANGECARD);
        // Taken after one real exchange, so the empty press is tested with 4 left. Comparing whole
        // vectors also catches a deck whose cards merely changed order.
        const std::vector<Card> before = Cards(m_dlg.PlayerHand());
        const std::vector<Card> deck = g_pDeck->m_cards;
        const std::string strMessage = w.GetText(IDC_MESSAGE);
        w.Click(IDC_CHANGECARD);
        EXPECT_EQ(Cards(m_dlg.PlayerHand()), before);
        EXPECT_EQ(g_pDeck->m_cards, deck);
        EXPECT_EQ(w.GetText(IDC_MESSAGE), strMessage);
        EXPECT_EQ(m_dlg.PlayerHand().GetExchangesLeft(), 4);
    });
}

TEST_F(CTableTest, ComputerShowsAtShowdownTheFiveItWasDealt)
{
    Play([&](CHeadlessWindow& w) {
        w.Click(IDC_START);
        std::vector<Card> dealt = Cards(m_dlg.ComputerHand());
        // Five exchanges reach the showdown without Bet. The std::string matters: looping over the
        // bare literal would also visit its terminating null and index kBoxes out of bounds.
        for (char c : std::string("12345")) {
            w.Click(kBoxes[c - '1']);
            w.Click(IDC_CHANGECARD);
        }
        ASSERT_TRUE(IsInPhase(w, m_dlg, Phase::Shown));
        std::vector<Card> shown = Cards(m_dlg.ComputerHand());
        // The showdown orders the hand by rank, so the dealt cards are put in the same order
        // first. The sort is stable because cards of equal rank must keep their dealt order to
        // match.
        std::stable_sort(dealt.begin(), dealt.end(),
                         [](const Card& a, const Card& b) { return a.rank < b.rank; });
        EXPECT_EQ(shown, dealt);
    });
}

TEST_F(CTableTest, HandIsShownSortedAndTheBoxesFollowTheSlots)
{
    // The computer takes the five front cards; the player then gets, in slot order, the king of
    // spades, three of hearts, ace of diamonds, three of diamonds and nine of clubs.
    const std::vector<int> values = ValuesDealing({52, 29, 14, 16, 9});
    Play([&](CHeadlessWindow& w) {
        // Queued after the dialog has opened, so the start-up deal does not use up the ten values
        // meant for Start. The king, card 52, is at position 46 of the 47 cards left after the
        // computer's five; ValueFor gives 32071, and 32071 * 47 / 32768 is 46 again.
        ChooseValues(values);
        w.Click(IDC_START);
        // Ace, the two threes in their dealt order, nine, king.
        const UINT want[5] = {265, 280, 267, 260, 303};
        // Card 29 (280) comes before card 16 (267) because it was dealt second and the other
        // fourth; an unstable sort could swap them.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(w.GetImageID(kPlayerPlaces[i]), want[i]) << "place " << i;
        // The first box now stands under the ace of diamonds, card 14, which was dealt third.
        // Throwing by dealt order would put the king at the back of the deck instead.
        w.Click(IDC_EXCHANGE1);
        w.Click(IDC_CHANGECARD);
        EXPECT_EQ(g_pDeck->m_cards.back(), (Card{14, 1, 2}));
    });
}

TEST_F(CTableTest, CardThrownFromFirstSlotCanReachTheSecond)
{
    Play([&](CHeadlessWindow& w) {
        w.Click(IDC_START);
        // The hand and the deck's last card are read before the exchange, which replaces and
        // re-sorts them. With 42 cards in the deck, the value 32767 gives 32767 * 42 / 32768 = 41,
        // the last position.
        const Card thrown = m_dlg.PlayerHand().GetCard(0);
        const Card second = m_dlg.PlayerHand().GetCard(1);
        const Card lastBefore = g_pDeck->m_cards.back();
        // Both draws take the last card present: the first cannot be the thrown card, which only
        // comes back after the choice; the second is it.
        ChooseValues({32767, 32767});
        w.Click(IDC_EXCHANGE1);
        w.Click(IDC_EXCHANGE2);
        w.Click(IDC_CHANGECARD);
        const std::vector<Card> hand = Cards(m_dlg.PlayerHand());
        // The new cards are searched for in the whole hand because sorting may have moved them to
        // other slots.
        EXPECT_NE(std::find(hand.begin(), hand.end(), thrown), hand.end());
        EXPECT_NE(std::find(hand.begin(), hand.end(), lastBefore), hand.end());
        // The second card returns to the deck only after its replacement is drawn, so it ends up
        // last.
        EXPECT_EQ(g_pDeck->m_cards.back(), second);
    });
}

}  // namespace
