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
