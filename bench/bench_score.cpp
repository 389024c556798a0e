// Scoring every five-card hand, timed without a benchmark library, so that the same source
// measures the native build and the web page's wasm (bench/web.sh runs both).
#include "deck.h"
#include "hand.h"
#include "random_seam.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

int HighestValue()
{
    return 32767;
}

}  // namespace

int main()
{
    // Every hand, dealt through CHand::Deal (each draw takes the back card), in a fixed shuffle.
    SetRandomSeam(&HighestValue, nullptr);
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

    double dBest = 1e30;
    std::int64_t nSum = 0;
    for (int nRun = 0; nRun < 7; ++nRun) {
        const auto start = std::chrono::steady_clock::now();
        for (const CHand& h : hands) {
            CHand copy = h;
            nSum += copy.Evaluate();
        }
        const std::chrono::duration<double, std::nano> elapsed =
            std::chrono::steady_clock::now() - start;
        dBest = std::min(dBest, elapsed.count() / static_cast<double>(hands.size()));
    }
    // The sum of all scores keeps the work from being optimised away, and checks it.
    std::printf("%.2f ns a hand (best of 7 runs over %zu hands; score sum %lld)\n", dBest,
                hands.size(), static_cast<long long>(nSum));
    return 0;
}
