// The fonts that stand in for the templates' faces: each the metric-compatible one of its face.
#include "resource.h"
#include "restable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct CStandInRow {
    const char* m_pszName;
    int m_nDialogID;
    const char* m_pszFace;     // as the template names it
    const char* m_pszStandIn;  // null for none
};

void PrintTo(const CStandInRow& row, std::ostream* pOut)
{
    *pOut << row.m_pszName;
}

class CStandInTest : public testing::TestWithParam<CStandInRow> {};

TEST_P(CStandInTest, MatchesTheTemplatesFace)
{
    const CStandInRow& row = GetParam();
    if (row.m_pszFace) {
        const CResDialog* pDialog = ResFindDialog(row.m_nDialogID);
        ASSERT_NE(pDialog, nullptr);
        // A template that changes its face needs its stand-in changed with it.
        EXPECT_EQ(std::string(pDialog->m_pszFont), row.m_pszFace);
    }
    const char* pszStandIn = ResFontStandIn(row.m_nDialogID);
    if (!row.m_pszStandIn)
        EXPECT_EQ(pszStandIn, nullptr);
    else
        EXPECT_STREQ(pszStandIn, row.m_pszStandIn);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, CStandInTest,
    testing::Values(CStandInRow{"Table", IDD_CORVANTA_DIALOG, "ＭＳ 明朝", "IPAMincho"},
                    CStandInRow{"AboutBox", IDD_ABOUTBOX, "ＭＳ Ｐゴシック", "IPAPGothic"},
                    CStandInRow{"NoSuchDialog", 4242, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.m_pszName); });

}  // namespace
