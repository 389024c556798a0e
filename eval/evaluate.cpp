// CHand::Evaluate and its category tests: one score from 0 to 105 per hand.
#include "hand.h"
#include "verdict.h"

// The ranks of a dealt hand are close to random, so a branch on one comparison mispredicts often.
// The tests therefore combine comparisons with & and |, and branch only on conditions that few
// hands meet (one suit, three equal ranks in the middle, pairs at both ends, r4 = r0 + 4, an ace
// next to a ten): those branches are nearly always predicted, and they skip the rest of the test
// for most hands.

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
    return (m_card[1].suit == nSuit) & (m_card[2].suit == nSuit) & (m_card[3].suit == nSuit) &
           (m_card[4].suit == nSuit);
}

bool CHand::IsRun() const
{
    // A run implies r4 = r0 + 4.
    return m_card[4].rank == m_card[0].rank + 4 &&
           ((m_card[1].rank == m_card[0].rank + 1) & (m_card[2].rank == m_card[1].rank + 1) &
            (m_card[3].rank == m_card[2].rank + 1) & (m_card[4].rank == m_card[3].rank + 1));
}

bool CHand::IsAceHighRun() const
{
    return ((m_card[0].rank == 1) & (m_card[1].rank == 10)) &&
           ((m_card[2].rank == 11) & (m_card[3].rank == 12) & (m_card[4].rank == 13));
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
    // Both cases need r1 = r2 = r3.
    if (!((r1 == r2) & (r2 == r3)))
        return false;
    const bool bLow = r0 == r1;
    if (!(bLow | (r3 == r4)))
        return false;
    const int nRank = bLow ? r0 : r1;
    nResult = nRank == 1 ? 91 : NormalizeScore(nRank + 77);
    return true;
}

bool CHand::IsFullHouse(int& nResult) const
{
    const int r0 = m_card[0].rank, r1 = m_card[1].rank, r2 = m_card[2].rank;
    const int r3 = m_card[3].rank, r4 = m_card[4].rank;
    // Both cases need r0 = r1 and r3 = r4.
    if (!((r0 == r1) & (r3 == r4)))
        return false;
    const bool bThreeLow = r2 == r0;
    if (!(bThreeLow | (r2 == r3)))
        return false;
    const int nRank = bThreeLow ? r0 : r2;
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
    const bool bRun = IsRun();
    if (!bRun && !IsAceHighRun())
        return false;
    nResult = bRun ? NormalizeScore(m_card[4].rank + 38) : 52;
    return true;
}

bool CHand::IsThreeOfAKind(int& nResult) const
{
    const int r0 = m_card[0].rank, r1 = m_card[1].rank, r2 = m_card[2].rank;
    const int r3 = m_card[3].rank, r4 = m_card[4].rank;
    const bool bLow = (r0 == r1) & (r1 == r2);
    const bool bMiddle = (r1 == r2) & (r2 == r3);
    const bool bHigh = (r2 == r3) & (r3 == r4);
    if (!(bLow | bMiddle | bHigh))
        return false;
    const int nRank = bLow ? r0 : bMiddle ? r1 : r2;
    nResult = nRank == 1 ? 39 : NormalizeScore(nRank + 25);
    return true;
}

bool CHand::IsTwoPair(int& nResult) const
{
    const int r0 = m_card[0].rank, r1 = m_card[1].rank, r2 = m_card[2].rank;
    const int r3 = m_card[3].rank, r4 = m_card[4].rank;
    const bool bFirst = (r0 == r1) & (r2 == r3);
    const bool bSecond = (r0 == r1) & (r3 == r4);
    const bool bThird = (r1 == r2) & (r3 == r4);
    if (!(bFirst | bSecond | bThird))
        return false;
    // The first case that holds decides; in the second and third the higher pair is r3.
    const int nLow = (bFirst | bSecond) ? r0 : r1;
    const int nHigh = bFirst ? r2 : r3;
    nResult = ((nLow == 1) | (nHigh == 1)) ? 26 : NormalizeScore(nHigh + 12);
    return true;
}

bool CHand::IsOnePair(int& nResult) const
{
    const int r0 = m_card[0].rank, r1 = m_card[1].rank, r2 = m_card[2].rank;
    const int r3 = m_card[3].rank, r4 = m_card[4].rank;
    if (!((r0 == r1) | (r1 == r2) | (r2 == r3) | (r3 == r4)))
        return false;
    const int nRank = r0 == r1 ? r0 : r1 == r2 ? r1 : r2 == r3 ? r2 : r3;
    nResult = nRank == 1 ? 13 : NormalizeScore(nRank - 1);
    return true;
}
