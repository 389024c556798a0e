// Prints how related deals a second apart are: the computer's first card's spread over the 52
// (chi-square, 51 degrees of freedom), how often it repeats the second before's and how often
// the computer's hands of neighbouring seconds share a card, for the deck's generator and, as
// the yardstick, for the same generator seeded plainly (state = seed).
#include "deck.h"
#include "hand.h"
#include "random.h"
#include "random_seam.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

namespace {
std::int64_t s_nNow = 0;
std::uint32_t s_nPlainState = 0;

std::int64_t FixedNow()
{
    return s_nNow;
}

int PlainNext()
{
    s_nPlainState = s_nPlainState * 214013u + 2531011u;
    return static_cast<int>((s_nPlainState >> 16) & 0x7FFFu);
}

void Report(const char* pszWhat, std::int64_t nFirst, int nSeconds)
{
    std::array<int, 53> counts{};
    std::array<int, 5> before{};
    int nSameFirst = 0, nSharing = 0;
    for (int n = 0; n < nSeconds; ++n) {
        s_nNow = nFirst + n;
        s_nPlainState = static_cast<std::uint32_t>(s_nNow);
        g_pDeck->Build();
        CHand computer;
        computer.Deal();
        std::array<int, 5> hand{};
        for (int i = 0; i < 5; ++i)
            hand[static_cast<std::size_t>(i)] = computer.GetCard(i).number;
        // Deal leaves the cards in drawing order: slot 0 holds the first card of the deck.
        ++counts[static_cast<std::size_t>(hand[0])];
        if (n > 0) {
            nSameFirst += hand[0] == before[0];
            bool bShare = false;
            for (int a : hand)
                for (int b : before)
                    bShare = bShare || a == b;
            nSharing += bShare;
        }
        before = hand;
    }
    const double fExpected = nSeconds / 52.0;
    double fChiSquare = 0;
    for (int nCard = 1; nCard <= 52; ++nCard) {
        const double d = counts[static_cast<std::size_t>(nCard)] - fExpected;
        fChiSquare += d * d / fExpected;
    }
    std::printf("%-24s from %10lld: chi-square %7.1f, same first card %5.1f %%, hands sharing "
                "a card %5.1f %%\n",
                pszWhat, static_cast<long long>(nFirst), fChiSquare,
                100.0 * nSameFirst / (nSeconds - 1), 100.0 * nSharing / (nSeconds - 1));
}
}  // namespace

int main()
{
    constexpr int kSeconds = 2000;
    std::printf("Deals at %d consecutive seconds (two shuffled decks: chi-square under 95, "
                "1.9 %%, 41.0 %%)\n",
                kSeconds);
    for (const std::int64_t nFirst : {1'700'000'000LL, 1'800'000'000LL, 1'900'000'000LL}) {
        SetRandomSeam(nullptr, &FixedNow);
        Report("the deck's generator", nFirst, kSeconds);
        SetRandomSeam(&PlainNext, &FixedNow);
        Report("seeded plainly", nFirst, kSeconds);
    }
    SetRandomSeam(nullptr, nullptr);
}
