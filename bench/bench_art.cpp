// Card drawing at each scale: every one of the 53 images, timed per image.
#include "artdefs.h"
#include "cardart.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

std::vector<int> AllCardIDs()
{
    std::vector<int> ids;
    for (int nID = cardart::kFirstFaceID; nID <= cardart::kLastFaceID; ++nID)
        ids.push_back(nID);
    ids.push_back(cardart::kBackID);
    return ids;
}

// Each iteration draws all 53 images at the scale given; per_image is the mean over them and
// slowest_us the mean time of the dearest one, so that no card hides behind the average.
void BM_RenderCard(benchmark::State& state)
{
    const int nScale = static_cast<int>(state.range(0));
    const std::vector<int> ids = AllCardIDs();
    std::vector<double> totals(ids.size(), 0.0);
    CArtImage image;
    for (auto _ : state) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            RenderCard(ids[i], nScale, image);
            benchmark::DoNotOptimize(image.m_pixels.data());
            totals[i] +=
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count();
        }
    }
    const auto slowest = std::max_element(totals.begin(), totals.end());
    state.counters["per_image"] = benchmark::Counter(static_cast<double>(ids.size()),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
    state.counters["slowest_us"] = *slowest / static_cast<double>(state.iterations());
    state.counters["slowest_id"] = ids[static_cast<std::size_t>(slowest - totals.begin())];
}
BENCHMARK(BM_RenderCard)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
