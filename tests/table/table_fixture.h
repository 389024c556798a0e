// Shared set-up for playing the table headless: a probe into the dialog and a seeded deck.
#pragma once

#include "corvantadlg.h"
#include "deck.h"
#include "headless.h"
#include "random.h"
#include "random_seam.h"
#include "restable_seam.h"
#include "verdict.h"
#include "winapp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

// The table dialog with its hands in view.
class CTableProbe : public CCorvantaDlg {
public:
    const CHand& ComputerHand() const { return m_computerHand; }
    const CHand& PlayerHand() const { return m_playerHand; }
    HICON Icon() const { return m_hIcon; }
};

// Values the deck draws next; once they run out the real generator takes over.
inline std::deque<int>& ChosenValues()
{
    static std::deque<int> s_values;
    return s_values;
}

inline int NextChosenValue()
{
    std::deque<int>& values = ChosenValues();
    if (values.empty()) {
        SetRandomSeam(nullptr, [] { return std::int64_t{1700000000}; });
        return CRandom::Next();
    }
    const int n = values.front();
    values.pop_front();
    return n;
}

// The value that makes a draw among nCount cards take position nPos.
inline int ValueFor(int nPos, int nCount)
{
    return (nPos * 32768 + nCount - 1) / nCount;
}

class CTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessClearDrivers();
        ResSeamReset();
        ChosenValues().clear();
        // A fixed clock makes every Build seed the same, so each test deals the same cards.
        SetRandomSeam(nullptr, [] { return std::int64_t{1700000000}; });
    }
    void TearDown() override
    {
        HeadlessClearDrivers();
        ResSeamReset();
        ChosenValues().clear();
        SetRandomSeam(nullptr, nullptr);
    }

    // Feeds chosen values to the deck's draws (then the seeded generator).
    static void ChooseValues(const std::vector<int>& values)
    {
        ChosenValues().insert(ChosenValues().end(), values.begin(), values.end());
        SetRandomSeam(&NextChosenValue, [] { return std::int64_t{1700000000}; });
    }

    // Runs the table modally with the driver; returns DoModal's result.
    INT_PTR Play(CHeadlessDriver driver)
    {
        m_app.m_pMainWnd = &m_dlg;  // as the application does: the table owns the About box
        HeadlessQueueDriver(std::move(driver));
        return m_dlg.DoModal();
    }

    static std::vector<Card> Cards(const CHand& hand)
    {
        std::vector<Card> cards;
        for (int i = 0; i < 5; ++i)
            cards.push_back(hand.GetCard(i));
        return cards;
    }

    static bool IsSorted(const CHand& hand)
    {
        const std::vector<Card> cards = Cards(hand);
        return std::is_sorted(cards.begin(), cards.end(),
                              [](const Card& a, const Card& b) { return a.rank < b.rank; });
    }

    CWinApp m_app;
    CTableProbe m_dlg;
};

inline constexpr int kPlayerPlaces[5] = {IDC_PLAYER_CARD1, IDC_PLAYER_CARD2, IDC_PLAYER_CARD3,
                                         IDC_PLAYER_CARD4, IDC_PLAYER_CARD5};
inline constexpr int kComputerPlaces[5] = {IDC_COMPUTER_CARD1, IDC_COMPUTER_CARD2,
                                           IDC_COMPUTER_CARD3, IDC_COMPUTER_CARD4,
                                           IDC_COMPUTER_CARD5};
inline constexpr int kBoxes[5] = {IDC_EXCHANGE1, IDC_EXCHANGE2, IDC_EXCHANGE3, IDC_EXCHANGE4,
                                  IDC_EXCHANGE5};
inline const char kStartText[] = "カード交換はあと5回できます。";
