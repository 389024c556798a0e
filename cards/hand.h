// CHand: five card slots drawn from the shared deck, with the exchanges left in the deal.
#pragma once

#include "card.h"

class CDeck;

class CHand {
public:
    // Takes g_pDeck (not owned); all five slots empty.
    CHand();
    virtual ~CHand() = default;

    // Empties the slots (their cards are dropped, not given back), draws five cards in slot
    // order and allows five exchanges. A slot stays empty if the deck runs out.
    void Deal();
    // A copy of slot nIndex; the empty card for an index outside 0..4.
    Card GetCard(int nIndex) const;
    // Replaces slot nIndex by a draw, its old card going back to the deck; nothing for an index
    // outside 0..4. The exchange count is not touched.
    void ChangeCard(int nIndex);
    // Orders the slots by rank, ace first; equal ranks keep their order. Always ten comparisons.
    void Sort();
    // One exchange fewer; no lower bound of its own.
    void UseExchange();
    int GetExchangesLeft() const;

    // The hand score, 0 (no pair) to 105 (royal straight flush). Leaves the slots sorted.
    int Evaluate();

private:
    // The category tests read the sorted slots. Each stores its score in nResult and returns
    // true when its pattern holds, and otherwise leaves nResult as it was. Defined inline beside
    // Evaluate, their only caller, so that they compile into it.
    inline bool IsRoyalStraightFlush(int& nResult) const;
    inline bool IsStraightFlush(int& nResult) const;
    inline bool IsFourOfAKind(int& nResult) const;
    inline bool IsFullHouse(int& nResult) const;
    inline bool IsFlush(int& nResult) const;
    inline bool IsStraight(int& nResult) const;
    inline bool IsThreeOfAKind(int& nResult) const;
    inline bool IsTwoPair(int& nResult) const;
    inline bool IsOnePair(int& nResult) const;
    inline bool IsOneSuit() const;
    inline bool IsRun() const;
    inline bool IsAceHighRun() const;

    int m_nExchangesLeft = 0;
    CDeck* m_pDeck;
    Card m_card[5];
};
