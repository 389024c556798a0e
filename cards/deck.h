// CDeck: the one shared deck both hands draw from.
#pragma once

#include "card.h"

#include <vector>

class CDeck {
public:
    CDeck() = default;
    virtual ~CDeck() = default;

    // Makes the deck the ordered pack, ace to king of clubs, diamonds, hearts, spades (the card at
    // position p has number p + 1), whatever it held, then reseeds the generator with the clock.
    void Build();

    // Moves the card at a random position among the cards present into *pCard, first giving the
    // slot's old card (if its suit is non-zero) back at the end of the deck; so the card given
    // back is never the one drawn. From an empty deck nothing changes and no value is taken.
    void Draw(Card* pCard);

    // Cards as last counted by Build or Draw: a draw into an empty slot leaves it one above the
    // real size, since the count is taken before the card is removed.
    int m_nCount = 0;
    // Front to back.
    std::vector<Card> m_cards;
};

// The one deck, created on the free store before the application object and never freed.
extern CDeck* g_pDeck;
