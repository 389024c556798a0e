// CHand: dealing, exchanging and sorting the five slots.
#include "hand.h"
#include "deck.h"

#include <utility>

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

void CHand::Sort()
{
    for (int p = 0; p < 4; ++p)
        for (int j = 4; j > p; --j)
            if (m_card[j].rank < m_card[j - 1].rank)
                std::swap(m_card[j], m_card[j - 1]);
}

void CHand::UseExchange()
{
    --m_nExchangesLeft;
}

int CHand::GetExchangesLeft() const
{
    return m_nExchangesLeft;
}
