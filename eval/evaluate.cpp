// CHand::Evaluate and its category tests: one score from 0 to 105 per hand.
#include "hand.h"
#include "verdict.h"

int CHand::Evaluate()
{
    Sort();
    int nResult = 0;
    // The tests do not exclude stronger hands, so the order of the calls decides the category.
    (void)(IsRoyalStraightFlush(nResult) || IsStraightFlush(nResult) || IsFourOfAKind(nResult) ||
           IsFullHouse(nResult) || IsFlush(nResult) || IsStraight(nResult) ||
           IsThreeOfAKind(nResult) || IsTwoPair(nResult) || IsOnePair(nResult));
    return nResult;
}

bool CHand::IsOneSuit() const
{
    const int nSuit = m_card[0].suit;
    return m_card[1].suit == nSuit && m_card[2].suit == nSuit && m_card[3].suit == nSuit &&
           m_card[4].suit == nSuit;
}

bool CHand::IsRun() const
{
    return m_card[1].rank == m_card[0].rank + 1 && m_card[2].rank == m_card[1].rank + 1 &&
           m_card[3].rank == m_card[2].rank + 1 && m_card[4].rank == m_card[3].rank + 1;
}

bool CHand::IsAceHighRun() const
{
    return m_card[0].rank == 1 && m_card[1].rank == 10 && m_card[2].rank == 11 &&
           m_card[3].rank == 12 && m_card[4].rank == 13;
}

bool CHand::IsRoyalStraightFlush(int& nResult) const
{
    if (!IsOneSuit() || !IsAceHighRun())
        return false;
    nResult = 105;
    return true;
}

bool CHand::IsStraightFlush(int& nResult) const
{
    if (!IsOneSuit() || !IsRun())
        return false;
    nResult = NormalizeScore(m_card[4].rank + 91);
    return true;
}

bool CHand::IsFourOfAKind(int& nResult) const
{
    const int r0 = m_card[0].rank, r1 = m_card[1].rank, r2 = m_card[2].rank;
    const int r3 = m_card[3].rank, r4 = m_card[4].rank;
    int nRank;
    if (r0 == r1 && r1 == r2 && r2 == r3)
        nRank = r0;
    else if (r1 == r2 && r2 == r3 && r3 == r4)
        nRank = r1;
    else
        return false;
    nResult = nRank == 1 ? 91 : NormalizeScore(nRank + 77);
    return true;
}

bool CHand::IsFullHouse(int& nResult) const
{
    const int r0 = m_card[0].rank, r1 = m_card[1].rank, r2 = m_card[2].rank;
    const int r3 = m_card[3].rank, r4 = m_card[4].rank;
    if (r0 != r1)
        return false;
    int nRank;
    if (r2 == r0 && r3 == r4)
        nRank = r0;
    else if (r2 != r0 && r2 == r3 && r3 == r4)
        nRank = r2;
    else
        return false;
    nResult = nRank == 1 ? 78 : NormalizeScore(nRank + 64);
    return true;
}

bool CHand::IsFlush(int& nResult) const
{
    if (!IsOneSuit())
        return false;
    nResult = NormalizeScore(m_card[4].rank + 52);
    return true;
}

bool CHand::IsStraight(int& nResult) const
{
    if (IsRun())
        nResult = NormalizeScore(m_card[4].rank + 38);
    else if (IsAceHighRun())
        nResult = 52;
    else
        return false;
    return true;
}

bool CHand::IsThreeOfAKind(int& nResult) const
{
    const int r0 = m_card[0].rank, r1 = m_card[1].rank, r2 = m_card[2].rank;
    const int r3 = m_card[3].rank, r4 = m_card[4].rank;
    int nRank;
    if (r0 == r1 && r1 == r2)
        nRank = r0;
    else if (r1 == r2 && r2 == r3)
        nRank = r1;
    else if (r2 == r3 && r3 == r4)
        nRank = r2;
    else
        return false;
    nResult = nRank == 1 ? 39 : NormalizeScore(nRank + 25);
    return true;
}

bool CHand::IsTwoPair(int& nResult) const
{
    const int r0 = m_card[0].rank, r1 = m_card[1].rank, r2 = m_card[2].rank;
    const int r3 = m_card[3].rank, r4 = m_card[4].rank;
    int nLow, nHigh;
    if (r0 == r1 && r2 == r3) {
        nLow = r0;
        nHigh = r2;
    } else if (r0 == r1 && r3 == r4) {
        nLow = r0;
        nHigh = r3;
    } else if (r1 == r2 && r3 == r4) {
        nLow = r1;
        nHigh = r3;
    } else {
        return false;
    }
    nResult = (nLow == 1 || nHigh == 1) ? 26 : NormalizeScore(nHigh + 12);
    return true;
}

bool CHand::IsOnePair(int& nResult) const
{
    int nRank;
    if (m_card[0].rank == m_card[1].rank)
        nRank = m_card[0].rank;
    else if (m_card[1].rank == m_card[2].rank)
        nRank = m_card[1].rank;
    else if (m_card[2].rank == m_card[3].rank)
        nRank = m_card[2].rank;
    else if (m_card[3].rank == m_card[4].rank)
        nRank = m_card[3].rank;
    else
        return false;
    nResult = nRank == 1 ? 13 : NormalizeScore(nRank - 1);
    return true;
}
