// Every five-card hand, dealt as the game deals, in a fixed shuffle: what the scoring benchmarks
// time, natively and as wasm.
#pragma once

#include "deck.h"
#include "hand.h"
#include "random_seam.h"

#include <algorithm>
#include <random>
#include <vector>

// The 2,598,960 hands, each dealt through CHand::Deal from the shared deck holding its five cards
// (the random seam set so that each draw takes the back card, and cleared again after), then
// shuffled with a fixed seed, so that a benchmark does not see them in the regular order of
// their enumeration. Leaves the shared deck empty.
inline std::vector<CHand> DealAllHands()
{
    SetRandomSeam([] { return 32767; }, nullptr);
    std::vector<Card> pack;
    for (int nSuit = 1; nSuit <= 4; ++nSuit)
        for (int nRank = 1; nRank <= 13; ++nRank)
            pack.push_back(Card{(nSuit - 1) * 13 + nRank, nRank, nSuit});
    std::vector<CHand> hands;
    hands.reserve(2'598'960);
    CHand hand;
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c)
                for (int d = c + 1; d < 52; ++d)
                    for (int e = d + 1; e < 52; ++e) {
                        g_pDeck->m_cards = {pack[e], pack[d], pack[c], pack[b], pack[a]};
                        hand.Deal();
                        hands.push_back(hand);
                    }
    SetRandomSeam(nullptr, nullptr);
    std::shuffle(hands.begin(), hands.end(), std::mt19937(20240601));
    return hands;
}
