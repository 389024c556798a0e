// CHand: dealing, exchanging and sorting the five slots.
#include "hand.h"
#include "deck.h"

#include <cstdint>

CHand::CHand() : m_pDeck(g_pDeck) {}

void CHand::Deal()
{
    for (Card& card : m_card)
        card = Card{};
    for (Card& card : m_card)
        m_pDeck->Draw(&card);
    m_nExchangesLeft = 5;
}

Card CHand::GetCard(int nIndex) const
{
    if (nIndex < 0 || nIndex > 4)
        return Card{};
    return m_card[nIndex];
}

void CHand::ChangeCard(int nIndex)
{
    if (nIndex < 0 || nIndex > 4)
        return;
    m_pDeck->Draw(&m_card[nIndex]);
}

namespace {
// Sort key of a slot: its rank, offset so that unsigned order is the signed order of ranks, above
// the slot index. The exchange sort never swaps equal ranks, so keys of equal rank stay in slot
// order and comparing keys swaps exactly where comparing ranks alone would.
std::uint64_t SortKey(const Card& card, unsigned nSlot)
{
    return (std::uint64_t{static_cast<std::uint32_t>(card.rank) ^ 0x80000000u} << 3) | nSlot;
}

// One comparison of the exchange sort, the lower key first. Two selects rather than an if, so it
// compiles to conditional moves: dealt ranks are random, and a branch on them mispredicts often.
void CompareExchange(std::uint64_t& nFirst, std::uint64_t& nSecond)
{
    const std::uint64_t nLow = nSecond < nFirst ? nSecond : nFirst;
    const std::uint64_t nHigh = nSecond < nFirst ? nFirst : nSecond;
    nFirst = nLow;
    nSecond = nHigh;
}
}  // namespace

void CHand::Sort()
{
    // The exchange sort on keys held in registers; the cards follow their keys at the end.
    std::uint64_t k0 = SortKey(m_card[0], 0), k1 = SortKey(m_card[1], 1),
                  k2 = SortKey(m_card[2], 2);
    std::uint64_t k3 = SortKey(m_card[3], 3), k4 = SortKey(m_card[4], 4);
    // Pass 0, slots 4 down to 1.
    CompareExchange(k3, k4);
    CompareExchange(k2, k3);
    CompareExchange(k1, k2);
    CompareExchange(k0, k1);
    // Pass 1, slots 4 down to 2.
    CompareExchange(k3, k4);
    CompareExchange(k2, k3);
    CompareExchange(k1, k2);
    // Pass 2, slots 4 down to 3.
    CompareExchange(k3, k4);
    CompareExchange(k2, k3);
    // Pass 3, slot 4.
    CompareExchange(k3, k4);
    const Card before[5] = {m_card[0], m_card[1], m_card[2], m_card[3], m_card[4]};
    m_card[0] = before[k0 & 7];
    m_card[1] = before[k1 & 7];
    m_card[2] = before[k2 & 7];
    m_card[3] = before[k3 & 7];
    m_card[4] = before[k4 & 7];
}

void CHand::UseExchange()
{
    --m_nExchangesLeft;
}

int CHand::GetExchangesLeft() const
{
    return m_nExchangesLeft;
}
