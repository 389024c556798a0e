// Tests of CHand::Evaluate on telling hands in every slot order, and of the ties it produces.
#include "deck_fixture.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

namespace {

// The tests turn lists of ranks or cards into a hand, deal it through the real CHand::Deal and
// compare Evaluate with a score written as a literal. MakeHand adds suits to a TellingHand's
// ranks, and DealExactly puts the cards into the slots in the given order. Evaluate also sorts the
// hand, so a slot order has to be dealt afresh before each call. The tie tests go through Score,
// which deals and evaluates in one step.
struct TellingHand {
    const char* pszName;
    std::array<int, 5> anRanks;  // low to high, the ace as 1
    bool bOneSuit;
    int nScore;
};

void PrintTo(const TellingHand& row, std::ostream* pOut)
{
    *pOut << row.pszName;
}

class CScoreFixture : public CDeckFixture {
protected:
    // Cards of the given ranks: all hearts for one suit, otherwise suits 1, 2, 3, 4, 1 in turn,
    // so equal ranks never share a suit and the hand is no flush.
    static std::array<Card, 5> MakeHand(const std::array<int, 5>& anRanks, bool bOneSuit)
    {
        std::array<Card, 5> cards;
        // Only the first and fifth cards share a suit in a mixed hand. Four equal ranks in slots
        // 1..4 get suits 2, 3, 4, 1, so no card occurs twice.
        for (std::size_t i = 0; i < 5; ++i)
            cards[i] = MakeCard(anRanks[i], bOneSuit ? 3 : static_cast<int>(i % 4) + 1);
        return cards;
    }

    int Score(const std::array<Card, 5>& cards)
    {
        DealExactly(m_hand, cards);
        return m_hand.Evaluate();
    }

    CHand m_hand;
};

class CEvaluateTest : public CScoreFixture, public ::testing::WithParamInterface<TellingHand> {};

// Every slot order of the same five cards gives the same score, leaves the slots sorted by rank
// with equal ranks in their dealt order, and touches neither the deck nor the exchange count.
TEST_P(CEvaluateTest, ScoresTheHandInEverySlotOrder)
{
    const TellingHand& row = GetParam();
    const std::array<Card, 5> cards = MakeHand(row.anRanks, row.bOneSuit);
    // Has to start in ascending order: next_permutation stops after the last arrangement, so only
    // this start visits all 120.
    std::array<int, 5> anOrder = {0, 1, 2, 3, 4};
    do {
        SCOPED_TRACE(testing::Message() << "slot order " << anOrder[0] << anOrder[1] << anOrder[2]
                                        << anOrder[3] << anOrder[4]);
        std::array<Card, 5> dealt;
        for (std::size_t i = 0; i < 5; ++i)
            dealt[i] = cards[static_cast<std::size_t>(anOrder[i])];
        DealExactly(m_hand, dealt);
        // Takes the count from 5 to 4, so a reset or a further decrement inside Evaluate would
        // show. The Deal in the next round sets it back to 5.
        m_hand.UseExchange();
        ASSERT_EQ(m_hand.Evaluate(), row.nScore);

        // The expected order comes from the dealt cards, not from the sorted row, because equal
        // ranks must keep the order in which this round dealt them.
        std::array<Card, 5> sorted = dealt;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Card& a, const Card& b) { return a.rank < b.rank; });
        EXPECT_EQ(CardsOf(m_hand), sorted);
        EXPECT_TRUE(g_pDeck->m_cards.empty());
        EXPECT_EQ(m_hand.GetExchangesLeft(), 4);
    } while (std::next_permutation(anOrder.begin(), anOrder.end()));
}

// Ranks as the cards store them. The ace is 1 and stands first in a row even where it scores high,
// as in the straight A, 10, J, Q, K.
constexpr int A = 1, J = 11, Q = 12, K = 13;

// Groups count the ace as 14: a pair scores its rank - 1 (kings 12, aces 13), two pair the higher
// rank + 12, three of a kind + 25, a full house the rank of its three + 64, four of a kind + 77.
// Straights score the top rank + 38, flushes + 52 and straight flushes + 91, with the ace as 1, so
// the flush A, 3, 6, 9, J gives 11 + 52 = 63. The ace-high straight is set apart at 52, and at 105
// in one suit.
INSTANTIATE_TEST_SUITE_P(
    TellingHands, CEvaluateTest,
    ::testing::Values(TellingHand{"NoPair", {2, 3, 5, 8, J}, false, 0},
                      TellingHand{"NoPairAceAndHighCards", {A, 9, J, Q, K}, false, 0},
                      TellingHand{"PairOfTwos", {2, 2, 5, 8, J}, false, 1},
                      TellingHand{"PairOfKings", {5, 8, J, K, K}, false, 12},
                      TellingHand{"PairOfAces", {A, A, 5, 8, J}, false, 13},
                      TellingHand{"TwoPairLowest", {2, 2, 3, 3, 9}, false, 15},
                      TellingHand{"TwoPairKingsDecide", {9, Q, Q, K, K}, false, 25},
                      TellingHand{"TwoPairAcesAndTwos", {A, A, 2, 2, 9}, false, 26},
                      TellingHand{"TwoPairAcesAndKings", {A, A, Q, K, K}, false, 26},
                      TellingHand{"ThreeTwos", {2, 2, 2, 5, 9}, false, 27},
                      TellingHand{"ThreeNinesInTheLastSlots", {A, 5, 9, 9, 9}, false, 34},
                      TellingHand{"ThreeAces", {A, A, A, 5, 9}, false, 39},
                      TellingHand{"StraightAceLow", {A, 2, 3, 4, 5}, false, 43},
                      TellingHand{"StraightKingHigh", {9, 10, J, Q, K}, false, 51},
                      TellingHand{"StraightAceHigh", {A, 10, J, Q, K}, false, 52},
                      TellingHand{"FlushTenHigh", {2, 4, 6, 8, 10}, true, 62},
                      TellingHand{"FlushAceCountsOne", {A, 3, 6, 9, J}, true, 63},
                      TellingHand{"FlushKingHigh", {2, 5, 7, 9, K}, true, 65},
                      TellingHand{"FlushAceAndKing", {A, 9, J, Q, K}, true, 65},
                      TellingHand{"FullHouseTwos", {2, 2, 2, 3, 3}, false, 66},
                      TellingHand{"FullHouseKingsOverAces", {A, A, K, K, K}, false, 77},
                      TellingHand{"FullHouseAces", {A, A, A, K, K}, false, 78},
                      TellingHand{"FourTwos", {2, 2, 2, 2, 9}, false, 79},
                      TellingHand{"FourKingsInTheLastSlots", {A, K, K, K, K}, false, 90},
                      TellingHand{"FourAces", {A, A, A, A, 9}, false, 91},
                      TellingHand{"StraightFlushAceLow", {A, 2, 3, 4, 5}, true, 96},
                      TellingHand{"StraightFlushKingHigh", {9, 10, J, Q, K}, true, 104},
                      TellingHand{"RoyalStraightFlush", {A, 10, J, Q, K}, true, 105}),
    [](const ::testing::TestParamInfo<TellingHand>& info) {
        // The name becomes part of the test's name, so it has to be unique among the rows and free
        // of spaces and punctuation.
        return std::string(info.param.pszName);
    });

// Hands that differ in the cards the score leaves out tie.
class CEvaluateTieTest : public CScoreFixture {};

// Both hands are compared with a literal score rather than with each other, so two equally wrong
// results cannot pass as a tie.
TEST_F(CEvaluateTieTest, CardsOutsideTheDecidingRankDoNotCount)
{
    struct Row {
        const char* pszName;
        std::array<Card, 5> first, second;
        int nScore;
    };
    auto card = &MakeCard;
    // The pair of eights gives 8 - 1 = 7 whatever the other three cards are. Both flushes give 13
    // + 52 = 65, because the ace counts 1 there and the king stays the top card.
    const Row rows[] = {
        {"no pair",
         {card(A, 1), card(K, 2), card(Q, 3), card(J, 4), card(9, 1)},
         {card(2, 2), card(3, 3), card(4, 4), card(5, 1), card(7, 2)},
         0},
        {"pair of eights, other kickers",
         {card(8, 1), card(8, 2), card(A, 3), card(K, 4), card(Q, 1)},
         {card(8, 3), card(8, 4), card(2, 1), card(3, 2), card(4, 3)},
         7},
        {"king-high flushes, one with an ace",
         {card(A, 2), card(3, 2), card(5, 2), card(7, 2), card(K, 2)},
         {card(2, 4), card(4, 4), card(6, 4), card(8, 4), card(K, 4)},
         65},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszName);
        EXPECT_EQ(Score(row.first), row.nScore);
        EXPECT_EQ(Score(row.second), row.nScore);
    }
}

}  // namespace
