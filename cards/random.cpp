// The deck's pseudo-random source and its test seam.
#include "random.h"
#include "random_seam.h"

#include <ctime>

namespace {
// Values come from one static 32-bit state that Seed sets and Next advances, unless a replacement
// function is installed, whose result Next or Now then returns instead.
std::uint32_t s_nState = 1;
PFN_RANDOM_NEXT s_pfnNext = nullptr;
PFN_RANDOM_NOW s_pfnNow = nullptr;
}  // namespace

void CRandom::Seed(std::uint32_t nSeed)
{
    std::uint32_t h = nSeed;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    s_nState = h;
}

int CRandom::Next()
{
    // A replaced value leaves s_nState as it was.
    if (s_pfnNext)
        return s_pfnNext();
    s_nState = s_nState * 214013u + 2531011u;
    // From state 1 the step gives 2745024, and 2745024 >> 16 is 41.
    return static_cast<int>((s_nState >> 16) & 0x7FFFu);
}

std::int64_t CRandom::Now()
{
    return s_pfnNow ? s_pfnNow() : static_cast<std::int64_t>(std::time(nullptr));
}

void SetRandomSeam(PFN_RANDOM_NEXT pfnNext, PFN_RANDOM_NOW pfnNow)
{
    s_pfnNext = pfnNext;
    s_pfnNow = pfnNow;
}

void GetRandomSeam(PFN_RANDOM_NEXT* ppfnNext, PFN_RANDOM_NOW* ppfnNow)
{
    *ppfnNext = s_pfnNext;
    *ppfnNow = s_pfnNow;
}
