// Tests of the deck's generator: its value sequence, its range and Build's reseed from the clock.
#include "deck_fixture.h"
#include "random.h"

#include <algorithm>
#include <cstdint>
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
    EXPECT_EQ(values, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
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
    constexpr std::int64_t nNow = 1'700'000'000;
    // The second fits in 32 bits, so the cast keeps its value.
    CRandom::Seed(static_cast<std::uint32_t>(nNow));
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i)
        expected.push_back(CRandom::Next());

    // Leaves the generator in another state, so the values match only if Build reseeds it.
    CRandom::Seed(99);
    (void)CRandom::Next();
    SetNow(nNow);
    g_pDeck->Build();
    std::vector<int> values;
    for (int i = 0; i < 5; ++i)
        values.push_back(CRandom::Next());
    // Also shows that Build draws nothing after seeding, which would shift the sequence.
    EXPECT_EQ(values, expected);
}

TEST_F(CRandomTest, BuildsInTheSameSecondDealTheSameCards)
{
    UseRealGenerator();
    const std::vector<Card> first = DealAt(1'700'000'000);
    EXPECT_EQ(DealAt(1'700'000'000), first);
    EXPECT_NE(DealAt(1'700'000'001), first);
}

}  // namespace
