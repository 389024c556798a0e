// The one queue of chosen generator values, and the stopped clock, for the tests of every layer.
#pragma once

#include "random.h"
#include "random_seam.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The generator value that makes a draw take position nPos among nCount cards:
// ceil(nPos * 32768 / nCount), so that (value * nCount) / 32768 == nPos.
constexpr int ValueFor(int nPos, int nCount)
{
    return (nPos * 32768 + nCount - 1) / nCount;
}

// Hands the deck chosen values in order, with the clock stopped at a chosen second. When the
// queue runs dry the test has chosen what follows: a failure (it said how many draws it
// expects) or the real generator, seeded as the stopped clock says.
class CValueQueue {
public:
    enum class Dry { Fail, RealGenerator };

    // An empty queue in front of the deck, the clock at nNow.
    static void Install(Dry dry, std::int64_t nNow)
    {
        s_values.clear();
        s_nNext = 0;
        s_nTaken = 0;
        s_nNow = nNow;
        s_dry = dry;
        UseQueue();
    }
    // The real generator and clock again.
    static void Uninstall() { SetRandomSeam(nullptr, nullptr); }

    // Values handed out, in order, to the next calls of the generator.
    static void Queue(const std::vector<int>& values)
    {
        s_values.insert(s_values.end(), values.begin(), values.end());
    }
    // Values the deck has asked for since Install, from the queue or from the highest-value source.
    static int Taken() { return s_nTaken; }
    static int Left() { return static_cast<int>(s_values.size() - s_nNext); }
    static void SetNow(std::int64_t nNow) { s_nNow = nNow; }

    static void UseQueue() { SetRandomSeam(&Next, &Now); }
    // The real generator, still with the stopped clock, so Build's seed is known.
    static void UseRealGenerator() { SetRandomSeam(nullptr, &Now); }
    // Every value 32767: each draw takes the back card.
    static void UseHighestValues() { SetRandomSeam(&Highest, &Now); }

private:
    static int Next()
    {
        ++s_nTaken;
        if (s_nNext < s_values.size())
            return s_values[s_nNext++];
        if (s_dry == Dry::Fail) {
            ADD_FAILURE() << "the deck asked for more generator values than were queued";
            return 0;
        }
        UseRealGenerator();
        return CRandom::Next();
    }
    static int Highest()
    {
        ++s_nTaken;
        return 32767;
    }
    static std::int64_t Now() { return s_nNow; }

    static inline std::vector<int> s_values;
    static inline std::size_t s_nNext = 0;
    static inline int s_nTaken = 0;
    static inline std::int64_t s_nNow = 0;
    static inline Dry s_dry = Dry::Fail;
};
