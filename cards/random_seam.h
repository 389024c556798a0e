// Test seam of the random source: lets a test choose the deck's values and clock.
#pragma once

#include <cstdint>

using PFN_RANDOM_NEXT = int (*)();
using PFN_RANDOM_NOW = std::int64_t (*)();

// Replaces CRandom::Next and CRandom::Now; null restores the real generator or clock. Values
// returned by pfnNext must lie in 0..32767. The program itself never calls this.
void SetRandomSeam(PFN_RANDOM_NEXT pfnNext, PFN_RANDOM_NOW pfnNow);
// The replacements in place now (null for the real ones), so a helper can put them back.
void GetRandomSeam(PFN_RANDOM_NEXT* ppfnNext, PFN_RANDOM_NOW* ppfnNow);
