// CDeck: building the pack and drawing from it at random.
#include "deck.h"
#include "random.h"

#include <cstdint>

CDeck* g_pDeck = nullptr;

namespace {
// Creates the deck ahead of every ordinary static object of the program, so nothing that runs
// during start-up can meet a null g_pDeck.
struct CDeckCreator {
    CDeckCreator() { g_pDeck = new CDeck; }
};
CDeckCreator s_deckCreator __attribute__((init_priority(1000)));
}  // namespace

void CDeck::Build()
{
    m_cards.clear();
    m_cards.reserve(52);
    for (int nSuit = 1; nSuit <= 4; ++nSuit)
        for (int nRank = 1; nRank <= 13; ++nRank)
            m_cards.push_back(Card{(nSuit - 1) * 13 + nRank, nRank, nSuit});
    m_nCount = static_cast<int>(m_cards.size());
    CRandom::Seed(static_cast<std::uint32_t>(CRandom::Now()));
}

void CDeck::Draw(Card* pCard)
{
    m_nCount = static_cast<int>(m_cards.size());
    if (m_nCount == 0)
        return;
    const std::int64_t nValue = CRandom::Next();
    const auto nPos = static_cast<std::size_t>(nValue * m_nCount / CRandom::RAND_LIMIT);
    if (pCard->suit != 0)
        m_cards.push_back(*pCard);
    *pCard = m_cards[nPos];
    m_cards.erase(m_cards.begin() + static_cast<std::ptrdiff_t>(nPos));
}
