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

// The score of five cards (1 to 52) held in this order, by our scorer: every draw takes the
// back card of a deck that holds the five in reverse. Leaves the shared deck empty.
inline int ScoreOfCards(const std::vector<int>& numbers)
{
    g_pDeck->m_cards.clear();
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it)
        g_pDeck->m_cards.push_back(Card{*it, (*it - 1) % 13 + 1, (*it - 1) / 13 + 1});
    g_pDeck->m_nCount = static_cast<int>(g_pDeck->m_cards.size());
    SetRandomSeam(&showdown_detail::HighestValue, &showdown_detail::FixedNow);
    CHand hand;
    hand.Deal();
    SetRandomSeam(nullptr, nullptr);
    return hand.Evaluate();
}

// The message the table must show at the showdown of these two hands.
inline std::string ExpectedShowdown(const std::vector<int>& computer,
                                    const std::vector<int>& player)
{
    return BuildVerdictText(ScoreOfCards(computer), ScoreOfCards(player));
}
