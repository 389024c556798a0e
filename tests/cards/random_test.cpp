// Tests of the deck's generator: its value sequence, its range, Build's reseed from the clock,
// and deals a second apart as unrelated as two shuffled decks.
#include "deck_fixture.h"
#include "random.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

namespace {

// These tests read the generator directly through CRandom::Next or indirectly through the cards
// dealt after Build. SetUp has installed the value queue, so each test calls UseRealGenerator
// first, and DealAt relies on its caller having done so. The clock has to be set before Build,
// which turns the current second into the seed.
class CRandomTest : public CDeckFixture {
protected:
    // Both hands of a deal from a fresh Build at the given second, with the real generator.
    static std::vector<Card> DealAt(std::int64_t nNow)
    {
        SetNow(nNow);
        g_pDeck->Build();
        CHand computer, player;
        computer.Deal();
        player.Deal();
        std::vector<Card> cards;
        for (const CHand* pHand : {&computer, &player})
            for (int i = 0; i < 5; ++i)
                cards.push_back(pHand->GetCard(i));
        return cards;
    }
};

TEST_F(CRandomTest, SeedOneGivesTheKnownSequence)
{
    UseRealGenerator();
    CRandom::Seed(1);
    std::vector<int> values;
    for (int i = 0; i < 5; ++i)
        values.push_back(CRandom::Next());
    EXPECT_EQ(values, (std::vector<int>{18737, 7573, 20655, 14658, 470}));
}

TEST_F(CRandomTest, ValuesStayInFifteenBitsAndReachBothEnds)
{
    UseRealGenerator();
    int nMin = 32767, nMax = 0;
    for (const std::uint32_t nSeed : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
        CRandom::Seed(nSeed);
        for (int i = 0; i < 200'000; ++i) {
            const int nValue = CRandom::Next();
            // The range keeps Draw inside the deck: a value of 32768 with 52 cards would scale to
            // position 52, one past the last card.
            ASSERT_GE(nValue, 0) << "seed " << nSeed;
            ASSERT_LE(nValue, 32767) << "seed " << nSeed;
            nMin = std::min(nMin, nValue);
            nMax = std::max(nMax, nValue);
        }
    }
    EXPECT_EQ(nMin, 0);
    EXPECT_EQ(nMax, 32767);
}

TEST_F(CRandomTest, BuildSeedsWithTheClockWhateverWasDrawnBefore)
{
    UseRealGenerator();
    constexpr std::int64_t kNow = 1'700'000'000;
    CRandom::Seed(static_cast<std::uint32_t>(kNow));
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i)
        expected.push_back(CRandom::Next());

    CRandom::Seed(99);
    (void)CRandom::Next();
    SetNow(kNow);
    g_pDeck->Build();
    std::vector<int> values;
    for (int i = 0; i < 5; ++i)
        values.push_back(CRandom::Next());
    EXPECT_EQ(values, expected);
}

TEST_F(CRandomTest, BuildsInTheSameSecondDealTheSameCards)
{
    UseRealGenerator();
    const std::vector<Card> first = DealAt(1'700'000'000);
    EXPECT_EQ(DealAt(1'700'000'000), first);
    EXPECT_NE(DealAt(1'700'000'001), first);
}

// Deals at consecutive seconds, as a player pressing Start once a second meets them, judged as
// a statistician would against two independently shuffled decks. The seconds are fixed, so the
// figures are too; a bound fails only when the deals are related.
struct CSecondsRun {
    std::int64_t m_nFirst;  // the first second of the run
    int m_nSeconds;
};

void PrintTo(const CSecondsRun& run, std::ostream* pOut)
{
    *pOut << run.m_nSeconds << " seconds from " << run.m_nFirst;
}

class CDealsASecondApartTest : public CRandomTest,
                               public ::testing::WithParamInterface<CSecondsRun> {};

TEST_P(CDealsASecondApartTest, AreAsUnrelatedAsShuffledDecks)
{
    UseRealGenerator();
    const CSecondsRun run = GetParam();
    std::array<int, 53> firstCounts{};
    int nSameFirst = 0, nSharing = 0;
    std::vector<Card> before;
    for (int n = 0; n < run.m_nSeconds; ++n) {
        const std::vector<Card> deal = DealAt(run.m_nFirst + n);
        ++firstCounts[static_cast<std::size_t>(deal[0].number)];
        if (!before.empty()) {
            nSameFirst += deal[0].number == before[0].number;
            // The computer's hands (the first five cards) share a card.
            bool bShare = false;
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 5; ++j)
                    bShare = bShare || deal[static_cast<std::size_t>(i)].number ==
                                           before[static_cast<std::size_t>(j)].number;
            nSharing += bShare;
        }
        before = deal;
    }
    const double fPairs = run.m_nSeconds - 1;
    // Chi-square of the first card over the 52 (51 degrees of freedom): a uniform spread stays
    // under 95 but once in 10,000 runs; the plainly seeded generator gave about 7,700.
    const double fExpected = run.m_nSeconds / 52.0;
    double fChiSquare = 0;
    for (int nCard = 1; nCard <= 52; ++nCard) {
        const double d = firstCounts[static_cast<std::size_t>(nCard)] - fExpected;
        fChiSquare += d * d / fExpected;
    }
    EXPECT_LT(fChiSquare, 95.0);
    // Two shuffled decks repeat the first card once in 52 (1.9 %) and their first five cards
    // share one in 41 % of pairs (1 - C(47,5)/C(52,5)); the plain seeding gave 99.5 % and 99.6 %.
    EXPECT_LT(nSameFirst / fPairs, 0.04);
    EXPECT_GT(nSharing / fPairs, 0.36);
    EXPECT_LT(nSharing / fPairs, 0.46);
}

INSTANTIATE_TEST_SUITE_P(Seconds, CDealsASecondApartTest,
                         ::testing::Values(CSecondsRun{0, 2000}, CSecondsRun{1'700'000'000, 2000},
                                           CSecondsRun{1'800'000'000, 2000},
                                           CSecondsRun{4'294'966'000, 2000}));

}  // namespace
