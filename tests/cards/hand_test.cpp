// Tests of CHand: dealing, exchanging, sorting, the exchange count, and card conservation.
#include "deck_fixture.h"

#include <array>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Exercises CHand against the shared g_pDeck, from which its deals and exchanges take cards. Tests
// copy the slots and the deck before acting and derive the expected state from those copies, with
// queued generator values deciding which cards are drawn. The last test switches to the real
// generator and instead counts every card across the deck and two hands. The exchange count is
// followed separately, since changing a card and using up an exchange are different calls.
class CHandTest : public CDeckFixture {
protected:
    // Builds the pack and deals m_hand its five front cards, the clubs ace to five.
    void BuildAndDeal()
    {
        g_pDeck->Build();
        // Value 0 scales to position 0 at any deck size, so five zeros take the front five in
        // order and leave 47 cards.
        QueueValues({0, 0, 0, 0, 0});
        m_hand.Deal();
    }

    CHand m_hand;
};

TEST_F(CHandTest, IndexOutsideTheSlotsGivesEmptyCardAndChangesNothing)
{
    BuildAndDeal();
    const std::array<Card, 5> cards = CardsOf(m_hand);
    const std::vector<Card> deck = g_pDeck->m_cards;
    const int nCount = g_pDeck->m_nCount;
    // The nearest index on either side of 0 to 4, and the two extremes of int.
    for (const int nIndex : {-1, 5, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(nIndex);
        EXPECT_EQ(m_hand.GetCard(nIndex), Card{});
        m_hand.ChangeCard(nIndex);
        EXPECT_EQ(CardsOf(m_hand), cards);
        EXPECT_EQ(g_pDeck->m_cards, deck);
        EXPECT_EQ(g_pDeck->m_nCount, nCount);
        EXPECT_EQ(m_hand.GetExchangesLeft(), 5);
    }
    // The five values are those of the deal, so none of the ChangeCard calls reached the
    // generator.
    EXPECT_EQ(ValuesTaken(), 5);
}

TEST_F(CHandTest, DealOnFullHandDropsTheOldCardsAndAllowsFiveExchanges)
{
    BuildAndDeal();
    // Spends the whole allowance first, so that the 5 checked at the end must come from the second
    // deal.
    for (int i = 0; i < 5; ++i)
        m_hand.UseExchange();
    ASSERT_EQ(m_hand.GetExchangesLeft(), 0);

    const std::vector<Card> before = g_pDeck->m_cards;
    QueueValues({0, 0, 0, 0, 0});
    m_hand.Deal();
    EXPECT_EQ(CardsOf(m_hand),
              (std::array<Card, 5>{before[0], before[1], before[2], before[3], before[4]}));
    // The deck shrinks from 47 cards to 42: the five old cards are not given back, and only a new
    // Build restores them.
    EXPECT_EQ(g_pDeck->m_cards, std::vector<Card>(before.begin() + 5, before.end()));
    EXPECT_EQ(m_hand.GetExchangesLeft(), 5);
}

TEST_F(CHandTest, DealFromShortDeckFillsTheFirstSlotsOnly)
{
    const std::vector<Card> pack = OrderedPack();
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(testing::Message() << n << " cards in the deck");
        // Fills all slots from the end of the pack, so a slot that the short deal failed to clear
        // would show one of these cards.
        DealExactly(m_hand, {pack[47], pack[48], pack[49], pack[50], pack[51]});
        // The count of values taken keeps growing over the loop, so each round measures its own
        // difference.
        const int nTaken = ValuesTaken();
        PutInDeck(std::vector<Card>(pack.begin(), pack.begin() + n));
        // One value per card present. The draws left over meet an empty deck and must take none,
        // or the queue would run dry and fail the test.
        QueueValues(std::vector<int>(static_cast<std::size_t>(n), 0));
        m_hand.Deal();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(m_hand.GetCard(i), i < n ? pack[static_cast<std::size_t>(i)] : Card{})
                << "slot " << i;
        EXPECT_EQ(ValuesTaken() - nTaken, n);
        EXPECT_EQ(m_hand.GetExchangesLeft(), 5);
    }
}

TEST_F(CHandTest, ChangeCardReplacesOnlyThatSlotAndGivesTheOldCardBack)
{
    BuildAndDeal();
    // With one exchange used, the 4 checked below shows that ChangeCard neither spends an exchange
    // nor resets the count.
    m_hand.UseExchange();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "slot " << i);
        const std::array<Card, 5> before = CardsOf(m_hand);
        const std::vector<Card> deck = g_pDeck->m_cards;
        ASSERT_EQ(deck.size(), 47u);
        // Gives positions 46, 37, 28, 19 and 10 for slots 0 to 4.
        const int nPos = 46 - 9 * i;  // the last card, then positions further forward
        QueueValues({ValueFor(nPos, 47)});
        m_hand.ChangeCard(i);

        std::array<Card, 5> expected = before;
        expected[static_cast<std::size_t>(i)] = deck[static_cast<std::size_t>(nPos)];
        EXPECT_EQ(CardsOf(m_hand), expected);
        ASSERT_EQ(g_pDeck->m_cards.size(), 47u);
        // The replaced card goes to the back, which keeps the deck at 47 for the next slot.
        EXPECT_EQ(g_pDeck->m_cards.back(), before[static_cast<std::size_t>(i)]);
        EXPECT_EQ(m_hand.GetExchangesLeft(), 4);
    }
}

TEST_F(CHandTest, SortOrdersByRankKeepingEqualRanksInPlace)
{
    struct CRow {
        const char* m_pszName;
        std::array<Card, 5> m_cards;
        std::array<Card, 5> m_sorted;
    };
    const Card kS = MakeCard(13, 4), aH = MakeCard(1, 3), sevenD = MakeCard(7, 2),
               aC = MakeCard(1, 1), sevenC = MakeCard(7, 1);
    // Equal ranks are entered out of suit order where it matters: in the first row the ace of suit
    // 3 precedes the ace of suit 1 and must stay ahead, so a sort that broke ties by suit or
    // number would fail.
    const CRow rows[] = {
        {"pairs keep their order", {kS, aH, sevenD, aC, sevenC}, {aH, aC, sevenD, sevenC, kS}},
        {"ascending stays",
         {aC, sevenD, sevenC, MakeCard(9, 3), kS},
         {aC, sevenD, sevenC, MakeCard(9, 3), kS}},
        {"descending reverses",
         {kS, MakeCard(12, 4), MakeCard(11, 4), MakeCard(10, 4), MakeCard(9, 4)},
         {MakeCard(9, 4), MakeCard(10, 4), MakeCard(11, 4), MakeCard(12, 4), kS}},
        {"three of a rank keep their order",
         {MakeCard(9, 1), MakeCard(9, 2), MakeCard(2, 3), MakeCard(9, 4), MakeCard(2, 1)},
         {MakeCard(2, 3), MakeCard(2, 1), MakeCard(9, 1), MakeCard(9, 2), MakeCard(9, 4)}},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.m_pszName);
        // Replaces the whole hand, so one CHand can serve all rows.
        DealExactly(m_hand, row.m_cards);
        m_hand.Sort();
        EXPECT_EQ(CardsOf(m_hand), row.m_sorted);
    }
}

TEST_F(CHandTest, SortPutsEmptySlotsFirst)
{
    const Card king = MakeCard(13, 1), five = MakeCard(5, 2), ace = MakeCard(1, 3);
    PutInDeck({king, five, ace});
    // Only three values are needed: the deal fills slots 0 to 2, and the two draws on the empty
    // deck take none. Sorting must then move the empty slots 3 and 4 to the front.
    QueueValues({0, 0, 0});
    m_hand.Deal();
    m_hand.Sort();
    EXPECT_EQ(CardsOf(m_hand), (std::array<Card, 5>{Card{}, Card{}, ace, five, king}));
}

// Over many seeded deals and random exchanges in both hands, every card of the pack is in the
// deck or in exactly one slot, and the deck keeps 42 cards.
TEST_F(CHandTest, EveryCardIsInTheDeckOrInExactlyOneSlot)
{
    UseRealGenerator();
    // A fixed seed makes the choice of slots repeat from run to run.
    std::mt19937 slotPicker(7);
    CHand computer, player;
    auto checkConserved = [&] {
        // Indexed by card number 1 to 52; entry 0 stays unused.
        std::array<int, 53> anSeen{};
        auto count = [&](const Card& card) {
            // A failed ASSERT leaves only the lambda it stands in, which is why the deal loop asks
            // HasFatalFailure after each check. The range checks also keep the index into anSeen
            // valid.
            ASSERT_GE(card.number, 1);
            ASSERT_LE(card.number, 52);
            ASSERT_EQ(card.number, (card.suit - 1) * 13 + card.rank);
            ++anSeen[static_cast<std::size_t>(card.number)];
        };
        // Two hands of five leave 52 - 10 = 42 cards, and every exchange takes one card and gives
        // one back.
        ASSERT_EQ(g_pDeck->m_cards.size(), 42u);
        for (const Card& card : g_pDeck->m_cards)
            count(card);
        for (const CHand* pHand : {&computer, &player})
            for (int i = 0; i < 5; ++i)
                count(pHand->GetCard(i));
        for (int nNumber = 1; nNumber <= 52; ++nNumber)
            ASSERT_EQ(anSeen[static_cast<std::size_t>(nNumber)], 1) << "card " << nNumber;
    };
    for (int nDeal = 0; nDeal < 1000; ++nDeal) {
        SCOPED_TRACE(testing::Message() << "deal " << nDeal);
        // Moves the stopped clock on by one for each deal, so the deals do not all see the same
        // time.
        SetNow(kNowDefault + nDeal);
        g_pDeck->Build();
        computer.Deal();
        player.Deal();
        checkConserved();
        ASSERT_FALSE(HasFatalFailure());
        for (int nExchange = 0; nExchange < 5; ++nExchange) {
            // Each mask has one bit per slot. The player's runs from 1 to 31, so at least one card
            // changes; the computer's runs from 0 to 31 and may change none.
            const std::uint32_t nPlayerSlots = slotPicker() % 31 + 1,
                                nComputerSlots = slotPicker() % 32;
            // Bit i stands for slot i, so a mask of 5 changes slots 0 and 2. The hands take turns
            // slot by slot, so a card one gives back can be drawn by the other.
            for (int i = 0; i < 5; ++i) {
                if (nPlayerSlots & (1u << i))
                    player.ChangeCard(i);
                if (nComputerSlots & (1u << i))
                    computer.ChangeCard(i);
            }
            // Counted once per round, however many cards changed; five rounds bring the player to
            // 0.
            player.UseExchange();
            checkConserved();
            ASSERT_FALSE(HasFatalFailure());
        }
        ASSERT_EQ(player.GetExchangesLeft(), 0);
        // The computer changed cards too, but UseExchange was not called on its hand, so its
        // allowance is untouched.
        ASSERT_EQ(computer.GetExchangesLeft(), 5);
    }
}

}  // namespace
