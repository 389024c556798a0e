// The deck's pseudo-random source: 15-bit values, seeded from the clock in whole seconds.
#pragma once

#include <cstdint>

// Linear congruential generator: state = state * 214013 + 2531011 (mod 2^32), value =
// (state >> 16) & 0x7FFF. Seeding sets the state to the seed mixed through MurmurHash3's 32-bit
// finaliser, so a seed always yields the same values and seeds one apart (the clock a second
// later) start from unrelated states; a plain state = seed would make their first values differ
// by about 3 of 32768, and deals a second apart would start with the same card.
class CRandom {
public:
    static constexpr int RAND_LIMIT = 32768;  // every value lies in 0..RAND_LIMIT - 1

    // Sets the state of the one generator from nSeed.
    static void Seed(std::uint32_t nSeed);
    // The next value, 0..32767.
    static int Next();
    // The current calendar time in whole seconds.
    static std::int64_t Now();
};
