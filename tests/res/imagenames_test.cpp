// The words for the program's images: what a screen reader says of each card.
#include "resource.h"
#include "restable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace {

// Checks the names that ResImageName gives image ids, which are what a screen reader says of a
// card. The parameterised test compares chosen ids with their exact text, among them the face-down
// card and ids that must give an empty name. The loop test walks the whole range of faces, where a
// repeated name would leave the set smaller than 52.
struct CNameCase {
    int m_nID;
    const char* m_pszName;
};

void PrintTo(const CNameCase& c, std::ostream* pOut)
{
    *pOut << c.m_nID;
}

class CImageNameTest : public testing::TestWithParam<CNameCase> {};

}  // namespace

TEST_P(CImageNameTest, SaysSuitThenRank)
{
    EXPECT_EQ(ResImageName(GetParam().m_nID), GetParam().m_pszName);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, CImageNameTest,
    testing::Values(CNameCase{252, "クラブのエース"}, CNameCase{261, "クラブの10"},
                    CNameCase{264, "クラブのキング"}, CNameCase{265, "ダイヤのエース"},
                    CNameCase{275, "ダイヤのジャック"}, CNameCase{289, "ハートのクイーン"},
                    CNameCase{292, "スペードの2"}, CNameCase{303, "スペードのキング"},
                    CNameCase{305, "裏向きのカード"}, CNameCase{251, ""}, CNameCase{304, ""},
                    CNameCase{0, ""}),
    [](const testing::TestParamInfo<CNameCase>& info) { return std::to_string(info.param.m_nID); });

TEST(CImageNamesTest, TheFiftyTwoFacesHaveFiftyTwoNames)
{
    std::set<std::string> names;
    for (int nID = IDB_CARD_FIRST; nID <= IDB_CARD_LAST; ++nID) {
        const std::string& strName = ResImageName(nID);
        // An empty name has no の in it, so it fails here with its id printed.
        EXPECT_NE(strName.find("の"), std::string::npos) << nID;
        names.insert(strName);
    }
    EXPECT_EQ(names.size(), 52u);
}
