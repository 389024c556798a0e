// Tests of the score clamp, the category names and the three-line showdown text, byte for byte.
#include "verdict.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>

namespace {

// Pins down how a pair of scores turns into the text shown at the end of a game. The clamp and the
// naming are checked on their own first, then the whole text, whose verdict comes from comparing
// the raw scores and whose other lines carry the names. The functions are called directly with
// plain integers, so no deck or hand is set up.
TEST(CNormalizeScoreTest, KeepsOneToOneHundredFiveAndZeroesTheRest)
{
    for (const int nScore : {0, 106, 107, 1000, INT_MAX, -1, -105, INT_MIN}) {
        SCOPED_TRACE(nScore);
        EXPECT_EQ(NormalizeScore(nScore), 0);
    }
    for (int nScore = 1; nScore <= 105; ++nScore)
        EXPECT_EQ(NormalizeScore(nScore), nScore);
}

TEST(CHandNameTest, BandEdgesGetTheirNames)
{
    struct CRow {
        int m_nScore;
        std::string_view m_name;
    };
    // After 0, the bands are 13 scores wide and 105 stands alone, so both edges of each are
    // listed: a limit moved by one fails a row. Past the top, 106 has an empty name, not the one
    // for 0.
    const CRow rows[] = {
        {0, "ノーペア"},
        {1, "ワンペア"},
        {13, "ワンペア"},
        {14, "ツーペア"},
        {26, "ツーペア"},
        {27, "スリーカード"},
        {39, "スリーカード"},
        {40, "ストレート"},
        {52, "ストレート"},
        {53, "フラッシュ"},
        {65, "フラッシュ"},
        {66, "フルハウス"},
        {78, "フルハウス"},
        {79, "フォーカード"},
        {91, "フォーカード"},
        {92, "ストレートフラッシュ"},
        {104, "ストレートフラッシュ"},
        {105, "ロイヤルストレートフラッシュ"},
        {106, ""},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.m_nScore);
        EXPECT_EQ(GetHandName(row.m_nScore), row.m_name);
    }
}

// The labels spelled with escapes, so the test does not rest on look-alike characters: the
// full-width colon is U+FF1A and the player's label pads with three ideographic spaces U+3000.
constexpr std::string_view kComputerLabel = "コンピュータ\uFF1A";
// Three characters and three wide spaces match the six characters of the computer's label, so the
// colons line up in a full-width font.
constexpr std::string_view kPlayerLabel = "あなた\u3000\u3000\u3000\uFF1A";

TEST(CVerdictTextTest, ThreeLinesFromThePlayersSide)
{
    struct CRow {
        int m_nComputer, m_nPlayer;
        std::string_view m_verdict, m_computerName, m_playerName;
    };
    // The computer's score comes first, but the verdict addresses the player. With 65 against 63
    // the names are equal and the score still decides. The 106 row shows that the text is built
    // without the clamp: clamped to 0, the computer would lose and be named as no pair.
    const CRow rows[] = {
        {0, 0, "引き分けです。\r\n", "ノーペア", "ノーペア"},
        {0, 13, "あなたの勝ちです。\r\n", "ノーペア", "ワンペア"},
        {65, 63, "あなたの負けです。\r\n", "フラッシュ", "フラッシュ"},
        {65, 65, "引き分けです。\r\n", "フラッシュ", "フラッシュ"},
        {105, 104, "あなたの負けです。\r\n", "ロイヤルストレートフラッシュ",
         "ストレートフラッシュ"},
        {106, 105, "あなたの負けです。\r\n", "", "ロイヤルストレートフラッシュ"},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.m_nComputer << " against " << row.m_nPlayer);
        // The verdict already carries its line end, while the two lines after it get theirs here.
        std::string expected(row.m_verdict);
        expected.append(kComputerLabel).append(row.m_computerName).append("\r\n");
        expected.append(kPlayerLabel).append(row.m_playerName).append("\r\n");
        EXPECT_EQ(BuildVerdictText(row.m_nComputer, row.m_nPlayer), expected);
    }
}

TEST(CVerdictTextTest, WinWithNoPairAgainstOnePairIsExactBytes)
{
    // Spelled as UTF-8 bytes, the expected text does not depend on how the compiler reads or
    // encodes Japanese literals, which could alter both sides of the test above alike. The first
    // character, U+3042, is E3 81 82.
    EXPECT_EQ(BuildVerdictText(0, 13),
              "\xE3\x81\x82\xE3\x81\xAA\xE3\x81\x9F\xE3\x81\xAE\xE5\x8B\x9D\xE3\x81\xA1\xE3\x81\xA7"
              "\xE3\x81\x99\xE3\x80\x82\r\n"  // あなたの勝ちです。
              "\xE3\x82\xB3\xE3\x83\xB3\xE3\x83\x94\xE3\x83\xA5\xE3\x83\xBC\xE3\x82\xBF"
              "\xEF\xBC\x9A"                                          // コンピュータ：
              "\xE3\x83\x8E\xE3\x83\xBC\xE3\x83\x9A\xE3\x82\xA2\r\n"  // ノーペア
              "\xE3\x81\x82\xE3\x81\xAA\xE3\x81\x9F\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80"
              "\xEF\xBC\x9A"                                            // あなた　　　：
              "\xE3\x83\xAF\xE3\x83\xB3\xE3\x83\x9A\xE3\x82\xA2\r\n");  // ワンペア
}

}  // namespace
