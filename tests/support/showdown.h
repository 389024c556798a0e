// The showdown text our scorer gives two hands as a table shows them, for the tests that read a
// running program (the page, the Windows program) and judge its verdict.
#pragma once

#include "cardimage.h"
#include "deck.h"
#include "hand.h"
#include "random_seam.h"
#include "restable.h"
#include "verdict.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace showdown_detail {
inline int HighestValue()
{
    return 32767;
}
inline std::int64_t FixedNow()
{
    return 0;
}
}  // namespace showdown_detail

// The card (1 to 52) whose image a screen reader names so; 0 for none.
inline int CardNumberNamed(std::string_view strName)
{
    for (int n = 1; n <= 52; ++n)
        if (ResImageName(ResCardImageID(n)) == strName)
            return n;
    return 0;
}

// The score of five cards (1 to 52) held in this order, by our scorer: the hand draws from a
// deck of its own that holds the five in reverse, every draw taking the back card. The shared
// deck and the generator are left as they were, so a game in play may be judged.
inline int ScoreOfCards(const std::vector<int>& numbers)
{
    CDeck deck;
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it)
        deck.m_cards.push_back(Card{*it, (*it - 1) % 13 + 1, (*it - 1) / 13 + 1});
    deck.m_nCount = static_cast<int>(deck.m_cards.size());
    CDeck* const pShared = g_pDeck;
    g_pDeck = &deck;  // a hand takes the deck that is shared when it is made
    CHand hand;
    g_pDeck = pShared;
    PFN_RANDOM_NEXT pfnNext = nullptr;
    PFN_RANDOM_NOW pfnNow = nullptr;
    GetRandomSeam(&pfnNext, &pfnNow);
    SetRandomSeam(&showdown_detail::HighestValue, &showdown_detail::FixedNow);
    hand.Deal();
    SetRandomSeam(pfnNext, pfnNow);
    return hand.Evaluate();
}

// The message the table must show at the showdown of these two hands.
inline std::string ExpectedShowdown(const std::vector<int>& computer,
                                    const std::vector<int>& player)
{
    return BuildVerdictText(ScoreOfCards(computer), ScoreOfCards(player));
}
