// Scores every five-card hand through CHand::Evaluate and checks each against a second scorer.
#include "deck_fixture.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The score worked out another way: from how often each rank occurs and a bit set of the ranks
// present. Counting the ace as 14 in groups makes every group formula one line, aces included.
int ReferenceScore(const std::array<Card, 5>& cards)
{
    std::array<int, 15> anCount{};  // by group value, 2..14
    std::uint32_t nRanks = 0;       // bit r set when rank r (1..13) is present
    bool bOneSuit = true;
    for (const Card& card : cards) {
        ++anCount[static_cast<std::size_t>(card.rank == 1 ? 14 : card.rank)];
        nRanks |= 1u << card.rank;
        bOneSuit = bOneSuit && card.suit == cards[0].suit;
    }
    int nFour = 0, nThree = 0, nPairs = 0, nHighPair = 0;
    for (int v = 2; v <= 14; ++v) {
        const int n = anCount[static_cast<std::size_t>(v)];
        if (n == 4)
            nFour = v;
        else if (n == 3)
            nThree = v;
        else if (n == 2) {
            ++nPairs;
            nHighPair = v;
        }
    }
    constexpr std::uint32_t ACE_HIGH_RUN = (1u << 1) | (0xFu << 10);
    const bool bAceHighRun = nRanks == ACE_HIGH_RUN;
    const bool bRun = std::popcount(nRanks) == 5 && (nRanks >> std::countr_zero(nRanks)) == 0x1Fu;
    const int nTop = std::bit_width(nRanks) - 1;  // the highest rank, the ace counting 1

    if (bOneSuit && bAceHighRun)
        return 105;
    if (bOneSuit && bRun)
        return nTop + 91;
    if (nFour != 0)
        return nFour + 77;
    if (nThree != 0 && nPairs == 1)
        return nThree + 64;
    if (bOneSuit)
        return nTop + 52;
    if (bRun)
        return nTop + 38;
    if (bAceHighRun)
        return 52;
    if (nThree != 0)
        return nThree + 25;
    if (nPairs == 2)
        return nHighPair + 12;
    if (nPairs == 1)
        return nHighPair - 1;
    return 0;
}

enum class Category {
    NoPair,
    OnePair,
    TwoPair,
    ThreeOfAKind,
    Straight,
    Flush,
    FullHouse,
    FourOfAKind,
    StraightFlush,
    RoyalStraightFlush,
};
constexpr std::size_t kCategoryCount = static_cast<std::size_t>(Category::RoyalStraightFlush) + 1;

// The category whose band holds the score: bands end at 0, 13, 26, ... 104, 105.
Category CategoryOf(int nScore)
{
    constexpr int kBandTops[kCategoryCount] = {0, 13, 26, 39, 52, 65, 78, 91, 104, 105};
    std::size_t nCategory = 0;
    while (nScore > kBandTops[nCategory])
        ++nCategory;
    return static_cast<Category>(nCategory);
}

class CCensusTest : public CDeckFixture {
protected:
    // The slot of m_hand that holds the card.
    int SlotOf(const Card& card) const
    {
        for (int i = 0; i < 5; ++i)
            if (m_hand.GetCard(i).number == card.number)
                return i;
        return -1;
    }

    // Scores m_hand, holding m_cards in some slot order, and tallies its category.
    void ScoreHand()
    {
        const int nScore = m_hand.Evaluate();
        const int nExpected = ReferenceScore(m_cards);
        if (nScore != nExpected && ++m_nMismatches <= 10) {
            ADD_FAILURE() << "cards " << testing::PrintToString(m_cards) << ": score " << nScore
                          << ", expected " << nExpected;
        }
        ++m_anCensus[static_cast<std::size_t>(CategoryOf(nScore))];
    }

    CHand m_hand;
    std::array<Card, 5> m_cards;
    std::array<std::int64_t, kCategoryCount> m_anCensus{};
    std::int64_t m_nMismatches = 0;
};

// Hands are visited with the fifth card running fastest: one Deal starts each run of fifth
// cards, and each following hand swaps the fifth card in with one ChangeCard, the deck holding
// just the new card (any value draws it, and the old card goes back behind it).
TEST_F(CCensusTest, EveryHandScoresAsTheReferenceAndCategoriesHaveTheStandardCounts)
{
    UseHighestValues();  // each draw takes the back card, so Deal takes the deck back to front
    const std::vector<Card> pack = OrderedPack();
    std::int64_t nHands = 0;
    for (std::size_t a = 0; a < 52; ++a) {
        m_cards[0] = pack[a];
        for (std::size_t b = a + 1; b < 52; ++b) {
            m_cards[1] = pack[b];
            for (std::size_t c = b + 1; c < 52; ++c) {
                m_cards[2] = pack[c];
                for (std::size_t d = c + 1; d + 1 < 52; ++d) {
                    m_cards[3] = pack[d];
                    m_cards[4] = pack[d + 1];
                    g_pDeck->m_cards.assign(m_cards.rbegin(), m_cards.rend());
                    m_hand.Deal();
                    ScoreHand();
                    ++nHands;
                    for (std::size_t e = d + 2; e < 52; ++e) {
                        const int nSlot = SlotOf(m_cards[4]);
                        m_cards[4] = pack[e];
                        g_pDeck->m_cards.assign(1, m_cards[4]);
                        m_hand.ChangeCard(nSlot);
                        ScoreHand();
                        ++nHands;
                    }
                }
            }
        }
    }
    EXPECT_EQ(m_nMismatches, 0);
    EXPECT_EQ(nHands, 2'598'960);
    const std::array<std::int64_t, kCategoryCount> anStandard = {
        1'302'540, 1'098'240, 123'552, 54'912, 10'200, 5'108, 3'744, 624, 36, 4};
    EXPECT_EQ(m_anCensus, anStandard);
}

}  // namespace
