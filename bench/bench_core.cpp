// Benchmarks of the game core: scoring every five-card hand, and one whole deal.
#include "allhands.h"
#include "deck.h"
#include "hand.h"
#include "random_seam.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Advances one second per call, so each Build seeds differently yet every run deals the same.
std::int64_t TickingClock()
{
    static std::int64_t s_nNow = 1'000'000'000;
    return ++s_nNow;
}

// Dealt once, for every run of the benchmark.
const std::vector<CHand>& AllHands()
{
    static const std::vector<CHand> s_hands = DealAllHands();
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
