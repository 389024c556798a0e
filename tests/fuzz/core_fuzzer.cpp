// Coverage-guided fuzzer of the core: random sequences of deck and hand operations, with the
// 52 cards kept track of after every step and every score checked against a scorer of its own.
#include "card.h"
#include "deck.h"
#include "hand.h"
#include "random_seam.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The fuzzer's bytes, read as operations and as the generator's values.
class CInput {
public:
    CInput(const std::uint8_t* pData, std::size_t nSize) : m_pData(pData), m_nSize(nSize) {}
    bool AtEnd() const { return m_nPos >= m_nSize; }
    int Byte() { return m_nPos < m_nSize ? m_pData[m_nPos++] : 0; }
    // A generator value, 0..32767: two bytes while they last, then a fixed walk so that a
    // short input still deals whole hands.
    int Value()
    {
        if (m_nPos + 2 <= m_nSize) {
            const int n = (m_pData[m_nPos] << 8 | m_pData[m_nPos + 1]) & 0x7FFF;
            m_nPos += 2;
            return n;
        }
        m_nWalk = (m_nWalk * 1103515245u + 12345u) & 0x7FFFFFFFu;
        return static_cast<int>(m_nWalk >> 16) & 0x7FFF;
    }

private:
    const std::uint8_t* m_pData;
    std::size_t m_nSize;
    std::size_t m_nPos = 0;
    std::uint32_t m_nWalk = 1;
};

CInput* s_pInput = nullptr;
int NextValue()
{
    return s_pInput->Value();
}
std::int64_t FixedNow()
{
    return 1'000'000'000;
}

[[noreturn]] void Fault(const char* pszWhat, int nStep)
{
    std::fprintf(stderr, "fault at step %d: %s\n", nStep, pszWhat);
    std::abort();
}

bool IsCard(const Card& card)
{
    return card.rank >= 1 && card.rank <= 13 && card.suit >= 1 && card.suit <= 4 &&
           card.number == (card.suit - 1) * 13 + card.rank;
}

// The score of five cards from the groups of equal ranks, largest group first: a second way to
// the same scale (0 no pair .. 105 royal straight flush), written without the hand's tests.
int IndependentScore(const std::array<Card, 5>& cards)
{
    std::array<int, 14> anCount{};
    int nLow = 13, nHigh = 1;
    bool bFlush = true;
    for (const Card& card : cards) {
        ++anCount[static_cast<std::size_t>(card.rank)];
        nLow = std::min(nLow, card.rank);
        nHigh = std::max(nHigh, card.rank);
        bFlush = bFlush && card.suit == cards[0].suit;
    }
    // (size, value) with the ace worth 14 in a group.
    std::vector<std::pair<int, int>> groups;
    for (int r = 1; r <= 13; ++r)
        if (anCount[static_cast<std::size_t>(r)] != 0)
            groups.emplace_back(anCount[static_cast<std::size_t>(r)], r == 1 ? 14 : r);
    std::sort(groups.rbegin(), groups.rend());
    const bool bDistinct = groups.size() == 5;
    const bool bRun = bDistinct && nHigh - nLow == 4;
    const bool bBroadway =
        bDistinct && anCount[1] && anCount[10] && anCount[11] && anCount[12] && anCount[13];
    if (bFlush && bBroadway)
        return 105;
    if (bFlush && bRun)
        return nHigh + 91;
    if (groups[0].first == 4)
        return groups[0].second + 77;
    if (groups[0].first == 3 && groups[1].first == 2)
        return groups[0].second + 64;
    if (bFlush)
        return nHigh + 52;
    if (bRun)
        return nHigh + 38;
    if (bBroadway)
        return 52;
    if (groups[0].first == 3)
        return groups[0].second + 25;
    if (groups[0].first == 2 && groups[1].first == 2)
        return groups[0].second + 12;
    if (groups[0].first == 2)
        return groups[0].second - 1;
    return 0;
}

std::array<Card, 5> Slots(const CHand& hand)
{
    std::array<Card, 5> cards;
    for (int i = 0; i < 5; ++i)
        cards[static_cast<std::size_t>(i)] = hand.GetCard(i);
    return cards;
}

// The slots ordered by rank, equal ranks in their old order.
std::array<Card, 5> StablySorted(std::array<Card, 5> cards)
{
    std::stable_sort(cards.begin(), cards.end(),
                     [](const Card& a, const Card& b) { return a.rank < b.rank; });
    return cards;
}

// Where every card is: the deck, the two hands, three loose slots, and the cards a new deal
// drops. Each of the 52 must be in exactly one place, and every slot holds a card or nothing.
void CheckCards(const std::array<CHand, 2>& hands, const std::array<Card, 3>& loose,
                const std::vector<Card>& dropped, int nStep)
{
    std::array<int, 53> anSeen{};
    const auto count = [&](const Card& card, bool bMayBeEmpty) {
        if (card == Card{}) {
            if (!bMayBeEmpty)
                Fault("an empty card in the deck", nStep);
            return;
        }
        if (!IsCard(card))
            Fault("a card that is no card of the pack", nStep);
        ++anSeen[static_cast<std::size_t>(card.number)];
    };
    for (const Card& card : g_pDeck->m_cards)
        count(card, false);
    for (const CHand& hand : hands)
        for (const Card& card : Slots(hand))
            count(card, true);
    for (const Card& card : loose)
        count(card, true);
    for (const Card& card : dropped)
        count(card, false);
    for (int n = 1; n <= 52; ++n)
        if (anSeen[static_cast<std::size_t>(n)] != 1)
            Fault(anSeen[static_cast<std::size_t>(n)] ? "a card in two places" : "a card lost",
                  nStep);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    CInput input(pData, nSize);
    s_pInput = &input;
    SetRandomSeam(&NextValue, &FixedNow);

    std::array<CHand, 2> hands;
    std::array<Card, 3> loose{};
    std::vector<Card> dropped;
    const auto start = [&] {
        // As the table's Start: a new pack, both hands dealt from it.
        g_pDeck->Build();
        if (g_pDeck->m_cards.size() != 52 || g_pDeck->m_nCount != 52)
            Fault("Build did not make a pack of 52", 0);
        loose = {};
        dropped.clear();
        for (CHand& hand : hands)
            hand.Deal();
    };
    start();
    CheckCards(hands, loose, dropped, 0);

    for (int nStep = 1; !input.AtEnd() && nStep <= 400; ++nStep) {
        const int nOp = input.Byte();
        const int nArg = input.Byte();
        CHand& hand = hands[static_cast<std::size_t>(nArg & 1)];
        switch (nOp % 6) {
        case 0:
            start();
            break;
        case 1: {
            for (const Card& card : Slots(hand))
                if (card.suit != 0)
                    dropped.push_back(card);
            const std::size_t nBefore = g_pDeck->m_cards.size();
            hand.Deal();
            const std::array<Card, 5> dealt = Slots(hand);
            const auto nDealt = static_cast<std::size_t>(std::count_if(
                dealt.begin(), dealt.end(), [](const Card& c) { return c.suit != 0; }));
            if (nDealt != std::min<std::size_t>(5, nBefore) || hand.GetExchangesLeft() != 5)
                Fault("Deal did not draw five cards (or all the deck had)", nStep);
            break;
        }
        case 2: {
            Card& slot = loose[static_cast<std::size_t>((nArg >> 1) % 3)];
            const Card old = slot;
            const bool bEmptyDeck = g_pDeck->m_cards.empty();
            g_pDeck->Draw(&slot);
            if (bEmptyDeck && !(slot == old))
                Fault("a draw from an empty deck changed the slot", nStep);
            if (!bEmptyDeck && old.suit != 0 && slot == old)
                Fault("a draw gave back the card it drew", nStep);
            break;
        }
        case 3: {
            const int nIndex = (nArg >> 1) % 9 - 2;  // -2..6: the slots and beyond them
            const std::array<Card, 5> before = Slots(hand);
            hand.ChangeCard(nIndex);
            const std::array<Card, 5> after = Slots(hand);
            for (int i = 0; i < 5; ++i)
                if (i != nIndex &&
                    !(before[static_cast<std::size_t>(i)] == after[static_cast<std::size_t>(i)]))
                    Fault("ChangeCard changed another slot", nStep);
            break;
        }
        case 4: {
            const std::array<Card, 5> expected = StablySorted(Slots(hand));
            hand.Sort();
            if (Slots(hand) != expected)
                Fault("Sort is not a stable sort by rank", nStep);
            break;
        }
        default: {
            const std::array<Card, 5> before = Slots(hand);
            const int nScore = hand.Evaluate();
            if (nScore < 0 || nScore > 105)
                Fault("a score outside 0..105", nStep);
            if (Slots(hand) != StablySorted(before))
                Fault("Evaluate did not leave the slots sorted", nStep);
            const bool bFull = std::all_of(before.begin(), before.end(),
                                           [](const Card& c) { return c.suit != 0; });
            if (bFull && nScore != IndependentScore(before)) {
                std::fprintf(stderr, "score %d, expected %d\n", nScore, IndependentScore(before));
                Fault("Evaluate disagrees with the independent scorer", nStep);
            }
            break;
        }
        }
        CheckCards(hands, loose, dropped, nStep);
    }
    SetRandomSeam(nullptr, nullptr);
    s_pInput = nullptr;
    return 0;
}
