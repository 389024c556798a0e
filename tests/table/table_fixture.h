// Shared set-up for playing the table headless: the table probe, a chosen deck and a stopped clock.
#pragma once

#include "corvantadlg.h"
#include "deck.h"
#include "headless.h"
#include "restable_seam.h"
#include "tableids.h"
#include "tableprobe.h"
#include "valuequeue.h"
#include "verdict.h"
#include "winapp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

class CTableTest : public ::testing::Test {
protected:
    // The clock every test stops at, so that each Build seeds the same and each test deals the
    // same cards.
    static constexpr std::int64_t kTableNow = 1700000000;

    void SetUp() override
    {
        HeadlessClearDrivers();
        ResSeamReset();
        CValueQueue::Install(CValueQueue::Dry::RealGenerator, kTableNow);
        CValueQueue::UseRealGenerator();
    }
    void TearDown() override
    {
        HeadlessClearDrivers();
        ResSeamReset();
        CValueQueue::Uninstall();
    }

    // Feeds chosen values to the deck's draws (then the seeded generator).
    static void ChooseValues(const std::vector<int>& values)
    {
        CValueQueue::Queue(values);
        CValueQueue::UseQueue();
    }

    // The values that deal, from a fresh deck, the computer the five front cards (numbers 1 to
    // 5: the ace to five of clubs) and the player the cards of playerNumbers (1 to 52, none of
    // them 1 to 5, no two the same) in slot order.
    static std::vector<int> ValuesDealing(const std::vector<int>& playerNumbers)
    {
        std::vector<int> values(5, 0);
        std::vector<int> deck;
        for (int n = 6; n <= 52; ++n)
            deck.push_back(n);
        for (int nNumber : playerNumbers) {
            const auto it = std::find(deck.begin(), deck.end(), nNumber);
            values.push_back(
                ValueFor(static_cast<int>(it - deck.begin()), static_cast<int>(deck.size())));
            deck.erase(it);
        }
        return values;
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
