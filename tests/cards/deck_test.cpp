// Tests of CDeck: the ordered pack after Build, and where Draw takes and gives back cards.
#include "deck_fixture.h"

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// Loads the shared g_pDeck with known cards, queues the generator values that Draw will consume,
// and compares the slot, the remaining cards and m_nCount with results worked out from a copy
// taken beforehand. Expected contents come from the fixture's own ordered pack, so an error in
// CDeck::Build cannot hide itself. Values have to be queued before the draw that uses them,
// because a draw past the queue fails the test.
class CDeckTest : public CDeckFixture {
protected:
    // The first nCount cards of the ordered pack.
    static std::vector<Card> PackFront(int nCount)
    {
        std::vector<Card> cards = OrderedPack();
        // nCount should stay within 0 to 52; a larger size would pad the list with default cards.
        cards.resize(static_cast<std::size_t>(nCount));
        return cards;
    }
    // Takes the list by value, so the caller's copy stays whole; the cards behind nPos move up and
    // keep their order.
    static std::vector<Card> Without(std::vector<Card> cards, int nPos)
    {
        cards.erase(cards.begin() + nPos);
        return cards;
    }
};

TEST_F(CDeckTest, BuildGivesTheOrderedPackWhateverCameBefore)
{
    struct CRow {
        const char* m_pszName;
        std::function<void()> m_prepare;
    };
    const CRow rows[] = {
        {"new deck", [] {}},
        {"42 left after a deal",
         [] {
             g_pDeck->Build();
             // Ten values, five for each hand, spread over the front, middle and back of the deck,
             // so that the leftover 42 cards have gaps in many places.
             QueueValues({0, 32767, 16384, 631, 0, 0, 32767, 16384, 631, 0});
             CHand computer, player;
             computer.Deal();
             player.Deal();
             ASSERT_EQ(g_pDeck->m_cards.size(), 42u);
         }},
        {"extra and repeated cards, stale count",
         [] {
             std::vector<Card> cards = OrderedPack();
             cards.insert(cards.end(), 10, MakeCard(1, 1));
             PutInDeck(cards);
             // Overrides the count that PutInDeck has just set to 62, so size and count disagree
             // when Build runs.
             g_pDeck->m_nCount = 99;
         }},
        {"empty cards, negative count",
         [] {
             PutInDeck(std::vector<Card>(7));
             g_pDeck->m_nCount = -5;
         }},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.m_pszName);
        // The rows share one deck without a SetUp between them, so each later row starts from the
        // pack the row before has built.
        row.m_prepare();
        g_pDeck->Build();
        const std::vector<Card>& cards = g_pDeck->m_cards;
        ASSERT_EQ(cards.size(), 52u);
        EXPECT_EQ(g_pDeck->m_nCount, 52);
        EXPECT_EQ(cards.front(), (Card{1, 1, 1}));
        EXPECT_EQ(cards.back(), (Card{52, 13, 4}));
        std::set<int> numbers;
        // The position alone fixes the card: p = 13 must hold number 14, rank 1, suit 2.
        for (int p = 0; p < 52; ++p) {
            const Card& card = cards[static_cast<std::size_t>(p)];
            EXPECT_EQ(card.number, p + 1);
            EXPECT_EQ(card.rank, p % 13 + 1);
            EXPECT_EQ(card.suit, p / 13 + 1);
            EXPECT_EQ(card.number, (card.suit - 1) * 13 + card.rank);
            numbers.insert(card.number);
        }
        EXPECT_EQ(numbers.size(), 52u);
    }
}

// One draw: the deck size, the queued generator value and the position that value must select.
struct CDrawRow {
    int m_nCount;
    int m_nValue;
    int m_nPos;
};

void PrintTo(const CDrawRow& row, std::ostream* pOut)
{
    *pOut << "n " << row.m_nCount << ", value " << row.m_nValue << ", position " << row.m_nPos;
}

class CDeckDrawTest : public CDeckTest, public ::testing::WithParamInterface<CDrawRow> {};

// A draw into an empty slot takes the card at (value * n) / 32768, closes the gap, appends
// nothing, and leaves m_nCount at the size it counted before the removal.
TEST_P(CDeckDrawTest, EmptySlotTakesTheCardAtTheScaledPosition)
{
    const CDrawRow row = GetParam();
    const std::vector<Card> before = PackFront(row.m_nCount);
    PutInDeck(before);
    QueueValues({row.m_nValue});
    Card slot;
    g_pDeck->Draw(&slot);
    EXPECT_EQ(slot, before[static_cast<std::size_t>(row.m_nPos)]);
    EXPECT_EQ(g_pDeck->m_cards, Without(before, row.m_nPos));
    EXPECT_EQ(g_pDeck->m_nCount, row.m_nCount);
    EXPECT_EQ(ValuesTaken(), 1);
}

// The pairs straddle the step from position 0 to 1: 630 * 52 = 32760 is below 32768 and gives 0,
// while 631 * 52 = 32812 gives 1. For 42 cards the step lies between 780 (32760) and 781 (32802).
// The value 32767 selects the last card at each size tried.
INSTANTIATE_TEST_SUITE_P(Positions, CDeckDrawTest,
                         ::testing::Values(CDrawRow{52, 0, 0}, CDrawRow{52, 630, 0},
                                           CDrawRow{52, 631, 1}, CDrawRow{52, 16384, 26},
                                           CDrawRow{52, 32767, 51}, CDrawRow{42, 32767, 41},
                                           CDrawRow{42, 780, 0}, CDrawRow{42, 781, 1},
                                           CDrawRow{1, 32767, 0}),
                         [](const ::testing::TestParamInfo<CDrawRow>& info) {
                             // Test names must be unique within the suite, and size with value is
                             // enough for that as no row repeats the pair.
                             return std::to_string(info.param.m_nCount) + "Cards_Value" +
                                    std::to_string(info.param.m_nValue);
                         });

TEST_F(CDeckTest, ChosenValueReachesEveryPositionOfEverySize)
{
    for (int n = 1; n <= 52; ++n) {
        for (int p = 0; p < n; ++p) {
            SCOPED_TRACE(testing::Message() << "n " << n << ", p " << p);
            // Refilled for each position, since the draw removes a card.
            PutInDeck(PackFront(n));
            QueueValues({ValueFor(p, n)});
            Card slot;
            g_pDeck->Draw(&slot);
            ASSERT_EQ(slot, PackFront(n)[static_cast<std::size_t>(p)]);
        }
    }
}

TEST_F(CDeckTest, OccupiedSlotGivesItsCardBackAfterThePositionIsChosen)
{
    g_pDeck->Build();
    const Card x = MakeCard(7, 3);
    // In the ordered pack a card sits at its number less one: rank 7 of suit 3 is number 2 * 13 +
    // 7 = 33, at position 32.
    QueueValues({ValueFor(x.number - 1, 52)});
    Card slot;
    g_pDeck->Draw(&slot);
    ASSERT_EQ(slot, x);
    const std::vector<Card> before = g_pDeck->m_cards;

    // The highest value picks the last of the 51 cards present, never the x just given back.
    QueueValues({32767});
    // 32767 * 51 / 32768 gives position 50. Had x gone back before the choice, 52 cards would give
    // position 51, which is x itself.
    g_pDeck->Draw(&slot);
    EXPECT_EQ(slot, before.back());
    ASSERT_EQ(g_pDeck->m_cards.size(), 51u);
    EXPECT_EQ(g_pDeck->m_cards.back(), x);
    // The count is again the size before the removal, which here equals the final size because one
    // card left and one came back.
    EXPECT_EQ(g_pDeck->m_nCount, 51);
    std::vector<Card> expected = Without(before, 50);
    expected.push_back(x);
    EXPECT_EQ(g_pDeck->m_cards, expected);

    // From the next draw on, x can come back.
    QueueValues({32767});
    // x now lies last of 51, at position 50, which is what the highest value selects.
    g_pDeck->Draw(&slot);
    EXPECT_EQ(slot, x);
}

TEST_F(CDeckTest, DrawFromEmptyDeckChangesNothingAndTakesNoValue)
{
    for (const Card start : {Card{}, MakeCard(12, 2)}) {
        SCOPED_TRACE(start.number);
        // A stale count, so that the zero expected below must have been written by Draw.
        g_pDeck->m_nCount = 7;
        Card slot = start;
        g_pDeck->Draw(&slot);
        // An occupied slot keeps its card when nothing can replace it, so the card is not given
        // back to the empty deck.
        EXPECT_EQ(slot, start);
        EXPECT_TRUE(g_pDeck->m_cards.empty());
        EXPECT_EQ(g_pDeck->m_nCount, 0);
    }
    EXPECT_EQ(ValuesTaken(), 0);
}

}  // namespace
