// Test fixture that drives the shared deck with chosen generator values and a fixed clock.
#pragma once

#include "card.h"
#include "deck.h"
#include "hand.h"
#include "random_seam.h"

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
// NOW_DEFAULT; TearDown puts the real generator and clock back.
class CDeckFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t NOW_DEFAULT = 1'000'000'000;

    void SetUp() override
    {
        s_values.clear();
        s_nNext = 0;
        s_nTaken = 0;
        s_nNow = NOW_DEFAULT;
        g_pDeck->m_cards.clear();
        g_pDeck->m_nCount = 0;
        SetRandomSeam(&QueuedValue, &FixedNow);
    }

    void TearDown() override { SetRandomSeam(nullptr, nullptr); }

    // The generator value that makes a draw take position nPos among nCount cards:
    // ceil(nPos * 32768 / nCount), so that (value * nCount) / 32768 == nPos.
    static constexpr int ValueFor(int nPos, int nCount)
    {
        return (nPos * 32768 + nCount - 1) / nCount;
    }

    // Values handed out, in order, to the next calls of the generator.
    static void QueueValues(const std::vector<int>& values)
    {
        s_values.insert(s_values.end(), values.begin(), values.end());
    }
    // Values the deck has asked for since SetUp, from the queue or from the highest-value source.
    static int ValuesTaken() { return s_nTaken; }
    static int ValuesQueuedLeft() { return static_cast<int>(s_values.size() - s_nNext); }

    static void SetNow(std::int64_t nNow) { s_nNow = nNow; }
    // The real generator, still with the fixed clock, so Build's seed is known.
    static void UseRealGenerator() { SetRandomSeam(nullptr, &FixedNow); }
    // Every value 32767: each draw takes the back card, which leaves nothing to close up behind
    // it. The cheapest way to deal chosen cards: put them in the deck in reverse slot order.
    static void UseHighestValues() { SetRandomSeam(&HighestValue, &FixedNow); }

    static Card MakeCard(int nRank, int nSuit) { return Card{(nSuit - 1) * 13 + nRank, nRank, nSuit}; }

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

private:
    static int QueuedValue()
    {
        ++s_nTaken;
        if (s_nNext >= s_values.size()) {
            ADD_FAILURE() << "the deck asked for more generator values than were queued";
            return 0;
        }
        return s_values[s_nNext++];
    }
    static int HighestValue()
    {
        ++s_nTaken;
        return 32767;
    }
    static std::int64_t FixedNow() { return s_nNow; }

    static inline std::vector<int> s_values;
    static inline std::size_t s_nNext = 0;
    static inline int s_nTaken = 0;
    static inline std::int64_t s_nNow = NOW_DEFAULT;
};
