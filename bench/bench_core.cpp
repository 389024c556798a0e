// Benchmarks of the game core: scoring every five-card hand, and one whole deal.
#include "deck.h"
#include "hand.h"
#include "random_seam.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr std::int64_t HAND_COUNT = 2'598'960;

int HighestValue()
{
    return 32767;
}

// Advances one second per call, so each Build seeds differently yet every run deals the same.
std::int64_t TickingClock()
{
    static std::int64_t s_nNow = 1'000'000'000;
    return ++s_nNow;
}

// Every five-card hand, dealt through CHand::Deal and shuffled with a fixed seed, so the
// benchmark does not see the hands in the regular order of their enumeration.
const std::vector<CHand>& AllHands()
{
    static const std::vector<CHand> s_hands = [] {
        SetRandomSeam(&HighestValue, nullptr);  // each draw takes the back card
        std::vector<CHand> hands;
        hands.reserve(HAND_COUNT);
        std::vector<Card> pack;
        for (int nSuit = 1; nSuit <= 4; ++nSuit)
            for (int nRank = 1; nRank <= 13; ++nRank)
                pack.push_back(Card{(nSuit - 1) * 13 + nRank, nRank, nSuit});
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
    }();
    return s_hands;
}

// Reports the time per hand: a copy of a pre-dealt hand and its Evaluate.
void BM_EvaluateAllHands(benchmark::State& state)
{
    const std::vector<CHand>& hands = AllHands();
    for (auto _ : state) {
        for (const CHand& dealt : hands) {
            CHand hand = dealt;
            benchmark::DoNotOptimize(hand.Evaluate());
        }
    }
    state.counters["per_hand"] = benchmark::Counter(static_cast<double>(hands.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_EvaluateAllHands)->Unit(benchmark::kMillisecond);

// One deal as the table plays it: Build, both Deals, an exchange of all five of the player's
// cards, and both scores. The real generator, seeded from a clock that ticks once per Build.
void BM_FullDeal(benchmark::State& state)
{
    SetRandomSeam(nullptr, &TickingClock);
    CHand computer, player;
    for (auto _ : state) {
        g_pDeck->Build();
        computer.Deal();
        player.Deal();
        for (int i = 0; i < 5; ++i)
            player.ChangeCard(i);
        benchmark::DoNotOptimize(computer.Evaluate());
        benchmark::DoNotOptimize(player.Evaluate());
    }
    SetRandomSeam(nullptr, nullptr);
}
BENCHMARK(BM_FullDeal);

}  // namespace
