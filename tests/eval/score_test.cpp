// Tests of CHand::Evaluate on telling hands in every slot order, and of the ties it produces.
#include "deck_fixture.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

namespace {

// Checks poker scores by dealing chosen cards into a hand and comparing Evaluate's result with a
// number written in the table. Rank lists become cards in MakeHand, and DealExactly puts them in
// the hand's slots. The parameterized test runs its body once per table row and deals the row anew
// for each slot order, because Evaluate rearranges the slots it scores. The tie test deals
// ready-made cards through Score instead, and both work on the hand held by their common fixture.
struct CTellingHand {
    const char* m_pszName;
    std::array<int, 5> m_anRanks;  // low to high, the ace as 1
    bool m_bOneSuit;
    int m_nScore;
};

// GoogleTest finds this overload by the argument's namespace and uses it to show a row by name in
// its messages.
void PrintTo(const CTellingHand& row, std::ostream* pOut)
{
    *pOut << row.m_pszName;
}

class CScoreFixture : public CDeckFixture {
protected:
    // Cards of the given ranks: all hearts for one suit, otherwise suits 1, 2, 3, 4, 1 in turn,
    // so equal ranks never share a suit and the hand is no flush.
    static std::array<Card, 5> MakeHand(const std::array<int, 5>& anRanks, bool bOneSuit)
    {
        std::array<Card, 5> cards;
        // The ranks must come in order, because slots 0 and 4 both get suit 1. With equal ranks
        // side by side, only five of a kind could clash: A, K, K, K, K gets suits 1, 2, 3, 4, 1,
        // so the kings differ.
        for (std::size_t i = 0; i < 5; ++i)
            cards[i] = MakeCard(anRanks[i], bOneSuit ? 3 : static_cast<int>(i % 4) + 1);
        return cards;
    }

    int Score(const std::array<Card, 5>& cards)
    {
        // Each call replaces the cards of the previous one, so one hand can be scored repeatedly
        // within a test.
        DealExactly(m_hand, cards);
        return m_hand.Evaluate();
    }

    CHand m_hand;
};

class CEvaluateTest : public CScoreFixture, public ::testing::WithParamInterface<CTellingHand> {};

// Every slot order of the same five cards gives the same score, leaves the slots sorted by rank
// with equal ranks in their dealt order, and touches neither the deck nor the exchange count.
TEST_P(CEvaluateTest, ScoresTheHandInEverySlotOrder)
{
    const CTellingHand& row = GetParam();
    const std::array<Card, 5> cards = MakeHand(row.m_anRanks, row.m_bOneSuit);
    // The permutation runs over slot indices, not cards, so equal ranks still count as different
    // orders. It has to start ascending: next_permutation returns false after the last order, and
    // from here that makes all 120.
    std::array<int, 5> anOrder = {0, 1, 2, 3, 4};
    do {
        SCOPED_TRACE(testing::Message() << "slot order " << anOrder[0] << anOrder[1] << anOrder[2]
                                        << anOrder[3] << anOrder[4]);
        std::array<Card, 5> dealt;
        for (std::size_t i = 0; i < 5; ++i)
            dealt[i] = cards[static_cast<std::size_t>(anOrder[i])];
        DealExactly(m_hand, dealt);
        // One exchange is spent first so that the count differs from the 5 a fresh deal gives; an
        // Evaluate that reset it would then show up below.
        m_hand.UseExchange();
        ASSERT_EQ(m_hand.Evaluate(), row.m_nScore);

        // The expected order starts from the dealt slots, not from the row, since equal ranks keep
        // the order of this deal. If a pair of twos was dealt suit 2 before suit 1, it must stay
        // that way.
        std::array<Card, 5> sorted = dealt;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Card& a, const Card& b) { return a.rank < b.rank; });
        EXPECT_EQ(CardsOf(m_hand), sorted);
        EXPECT_TRUE(g_pDeck->m_cards.empty());
        EXPECT_EQ(m_hand.GetExchangesLeft(), 4);
    } while (std::next_permutation(anOrder.begin(), anOrder.end()));
}

// The ace is 1 here even where it scores high, so it comes first in every row, the ace-high
// straight included.
constexpr int A = 1, J = 11, Q = 12, K = 13;

// Rows sit at or near the ends of the score bands and where the ace changes its worth. In groups
// it counts 14, so a pair of aces gives 14 - 1 = 13 against 12 for kings. In a flush it counts 1,
// so A, 3, 6, 9, J gives 11 + 52 = 63.
INSTANTIATE_TEST_SUITE_P(
    TellingHands, CEvaluateTest,
    ::testing::Values(CTellingHand{"NoPair", {2, 3, 5, 8, J}, false, 0},
                      CTellingHand{"NoPairAceAndHighCards", {A, 9, J, Q, K}, false, 0},
                      CTellingHand{"PairOfTwos", {2, 2, 5, 8, J}, false, 1},
                      CTellingHand{"PairOfKings", {5, 8, J, K, K}, false, 12},
                      CTellingHand{"PairOfAces", {A, A, 5, 8, J}, false, 13},
                      CTellingHand{"TwoPairLowest", {2, 2, 3, 3, 9}, false, 15},
                      CTellingHand{"TwoPairKingsDecide", {9, Q, Q, K, K}, false, 25},
                      CTellingHand{"TwoPairAcesAndTwos", {A, A, 2, 2, 9}, false, 26},
                      CTellingHand{"TwoPairAcesAndKings", {A, A, Q, K, K}, false, 26},
                      CTellingHand{"ThreeTwos", {2, 2, 2, 5, 9}, false, 27},
                      CTellingHand{"ThreeNinesInTheLastSlots", {A, 5, 9, 9, 9}, false, 34},
                      CTellingHand{"ThreeAces", {A, A, A, 5, 9}, false, 39},
                      CTellingHand{"StraightAceLow", {A, 2, 3, 4, 5}, false, 43},
                      CTellingHand{"StraightKingHigh", {9, 10, J, Q, K}, false, 51},
                      CTellingHand{"StraightAceHigh", {A, 10, J, Q, K}, false, 52},
                      CTellingHand{"FlushTenHigh", {2, 4, 6, 8, 10}, true, 62},
                      CTellingHand{"FlushAceCountsOne", {A, 3, 6, 9, J}, true, 63},
                      CTellingHand{"FlushKingHigh", {2, 5, 7, 9, K}, true, 65},
                      CTellingHand{"FlushAceAndKing", {A, 9, J, Q, K}, true, 65},
                      CTellingHand{"FullHouseTwos", {2, 2, 2, 3, 3}, false, 66},
                      CTellingHand{"FullHouseKingsOverAces", {A, A, K, K, K}, false, 77},
                      CTellingHand{"FullHouseAces", {A, A, A, K, K}, false, 78},
                      CTellingHand{"FourTwos", {2, 2, 2, 2, 9}, false, 79},
                      CTellingHand{"FourKingsInTheLastSlots", {A, K, K, K, K}, false, 90},
                      CTellingHand{"FourAces", {A, A, A, A, 9}, false, 91},
                      CTellingHand{"StraightFlushAceLow", {A, 2, 3, 4, 5}, true, 96},
                      CTellingHand{"StraightFlushKingHigh", {9, 10, J, Q, K}, true, 104},
                      CTellingHand{"RoyalStraightFlush", {A, 10, J, Q, K}, true, 105}),
    [](const ::testing::TestParamInfo<CTellingHand>& info) {
        // GoogleTest needs these names unique and made of letters, digits or underscores, so a new
        // row's name must be too.
        return std::string(info.param.m_pszName);
    });

// Hands that differ in the cards the score leaves out tie.
class CEvaluateTieTest : public CScoreFixture {};

TEST_F(CEvaluateTieTest, CardsOutsideTheDecidingRankDoNotCount)
{
    struct CRow {
        const char* m_pszName;
        std::array<Card, 5> m_first, m_second;
        int m_nScore;
    };
    auto card = &MakeCard;
    const CRow rows[] = {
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
    // Both hands are held to the written score rather than to each other, so two equally wrong
    // scores cannot pass as a tie. For the eights that is 8 - 1 = 7, whatever the kickers.
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.m_pszName);
        EXPECT_EQ(Score(row.m_first), row.m_nScore);
        EXPECT_EQ(Score(row.m_second), row.m_nScore);
    }
}

}  // namespace
