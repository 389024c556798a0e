// The seed of a randomised test: printed, and taken from the command line's environment to replay.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// CORVANTA_TEST_SEED from the environment when it is a number, else nDefault. Printed with the
// way to replay it, so that any failure of a run can be replayed exactly.
inline std::uint32_t TestSeed(std::uint32_t nDefault)
{
    std::uint32_t nSeed = nDefault;
    if (const char* psz = std::getenv("CORVANTA_TEST_SEED"); psz && *psz) {
        char* pEnd = nullptr;
        const unsigned long n = std::strtoul(psz, &pEnd, 10);
        if (*pEnd == '\0')
            nSeed = static_cast<std::uint32_t>(n);
    }
    std::printf("seed %u (CORVANTA_TEST_SEED=%u replays it)\n", static_cast<unsigned>(nSeed),
                static_cast<unsigned>(nSeed));
    return nSeed;
}
