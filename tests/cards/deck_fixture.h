// Test fixture that drives the shared deck with chosen generator values and a fixed clock.
#pragma once

#include "card.h"
#include "deck.h"
#include "hand.h"
#include "valuequeue.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

// Failure messages show a card as {number, rank, suit}.
inline void PrintTo(const Card& card, std::ostream* pOut)
{
    *pOut << '{' << card.number << ',' << card.rank << ',' << card.suit << '}';
}

// Every test starts with an empty g_pDeck, an empty value queue and the clock stopped at
// kNowDefault; a draw past the queued values is a failure. TearDown puts the real generator and
// clock back.
class CDeckFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kNowDefault = 1'000'000'000;

    void SetUp() override
    {
        g_pDeck->m_cards.clear();
        g_pDeck->m_nCount = 0;
        CValueQueue::Install(CValueQueue::Dry::Fail, kNowDefault);
    }

    void TearDown() override { CValueQueue::Uninstall(); }

    static void QueueValues(const std::vector<int>& values) { CValueQueue::Queue(values); }
    static int ValuesTaken() { return CValueQueue::Taken(); }
    static int ValuesQueuedLeft() { return CValueQueue::Left(); }
    static void SetNow(std::int64_t nNow) { CValueQueue::SetNow(nNow); }
    static void UseRealGenerator() { CValueQueue::UseRealGenerator(); }
    // Each draw takes the back card, which leaves nothing to close up behind it. The cheapest
    // way to deal chosen cards: put them in the deck in reverse slot order.
    static void UseHighestValues() { CValueQueue::UseHighestValues(); }

    static Card MakeCard(int nRank, int nSuit)
    {
        return Card{(nSuit - 1) * 13 + nRank, nRank, nSuit};
    }

    // The ordered pack, built here rather than by CDeck::Build.
    static std::vector<Card> OrderedPack()
    {
        std::vector<Card> pack;
        for (int nSuit = 1; nSuit <= 4; ++nSuit)
            for (int nRank = 1; nRank <= 13; ++nRank)
                pack.push_back(MakeCard(nRank, nSuit));
        return pack;
    }

    static void PutInDeck(const std::vector<Card>& cards)
    {
        g_pDeck->m_cards = cards;
        g_pDeck->m_nCount = static_cast<int>(cards.size());
    }

    // Deals exactly these cards into slots 0..4 through the real CHand::Deal: the deck holds
    // only them and each draw takes the front card.
    static void DealExactly(CHand& hand, const std::array<Card, 5>& cards)
    {
        g_pDeck->m_cards.assign(cards.begin(), cards.end());
        QueueValues({0, 0, 0, 0, 0});
        hand.Deal();
        ASSERT_TRUE(g_pDeck->m_cards.empty());
    }

    static std::array<Card, 5> CardsOf(const CHand& hand)
    {
        std::array<Card, 5> cards;
        for (int i = 0; i < 5; ++i)
            cards[static_cast<std::size_t>(i)] = hand.GetCard(i);
        return cards;
    }
};
