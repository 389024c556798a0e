// Where a dialog without a place of its own goes: one row per case of owner and work area.
#include "placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

struct CPlaceRow {
    const char* m_pszName;
    int m_cx, m_cy;
    // Empty means no owner, and reaches CentredOrigin as a null pointer.
    std::optional<RECT> m_around;
    RECT m_rcWork;
    POINT m_want;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of CPlaceRow.
void PrintTo(const CPlaceRow& row, std::ostream* pOut)
{
    *pOut << row.m_pszName;
}

constexpr RECT kScreen{0, 0, 1024, 768};
constexpr RECT kBelowAPanel{0, 28, 1024, 768};

// The free space is halved, then the result is held inside the work area: for the bottom-right
// owner x is 900 + (480 - 415) / 2 = 932, pulled back to 1024 - 415 = 609. When the dialog is too
// large, the top-left limit wins and the excess runs off right and down.
const CPlaceRow kRows[] = {
    {"NoOwnerCentresOnTheWorkArea", 480, 498, std::nullopt, kScreen, {272, 135}},
    {"OddRemaindersRoundDown", 481, 499, std::nullopt, kScreen, {271, 134}},
    {"WorkAreaBelowAPanel", 480, 498, std::nullopt, kBelowAPanel, {272, 149}},
    {"OwnerCentresOverTheOwner", 415, 87, RECT{100, 100, 580, 598}, kScreen, {132, 305}},
    {"OwnerAtTheLeftEdgeStaysInside", 415, 87, RECT{-300, 100, 180, 598}, kScreen, {0, 305}},
    {"OwnerAtTheBottomRightStaysInside", 415, 87, RECT{900, 700, 1380, 1198}, kScreen, {609, 681}},
    {"OwnerAboveThePanelStaysBelowIt", 415, 87, RECT{100, -400, 580, 98}, kBelowAPanel, {132, 28}},
    {"LargerThanTheWorkAreaKeepsItsCorner", 1200, 900, std::nullopt, kBelowAPanel, {0, 28}},
};

class CPlacementTest : public testing::TestWithParam<CPlaceRow> {};

TEST_P(CPlacementTest, CentresAndKeepsInsideTheWorkArea)
{
    const CPlaceRow& row = GetParam();
    const POINT at =
        CentredOrigin(row.m_cx, row.m_cy, row.m_around ? &*row.m_around : nullptr, row.m_rcWork);
    EXPECT_EQ(at.x, row.m_want.x);
    EXPECT_EQ(at.y, row.m_want.y);
}

// Row names become test names, so each has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Places, CPlacementTest, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.m_pszName); });

}  // namespace
