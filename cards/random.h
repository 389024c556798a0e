// The deck's pseudo-random source: 15-bit values, seeded from the clock in whole seconds.
#pragma once

#include <cstdint>

// Linear congruential generator: state = state * 214013 + 2531011 (mod 2^32), value =
// (state >> 16) & 0x7FFF. Seeding sets the state, so a seed always yields the same values.
class CRandom {
public:
    static constexpr int RAND_LIMIT = 32768;  // every value lies in 0..RAND_LIMIT - 1

    // Sets the state of the one generator.
    static void Seed(std::uint32_t nSeed);
    // The next value, 0..32767.
    static int Next();
    // The current calendar time in whole seconds.
    static std::int64_t Now();
};
