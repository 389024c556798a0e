// Scoring every five-card hand, timed without a benchmark library, so that the same source
// measures the native build and the web page's wasm (bench/web.sh runs both).
#include "allhands.h"
#include "hand.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

int main()
{
    const std::vector<CHand> hands = DealAllHands();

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
