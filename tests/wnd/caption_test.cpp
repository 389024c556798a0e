// Captions as every backend shows and speaks them: the mnemonic's marks, its place, line breaks.
#include "caption.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// One row holds a caption, its prefix flag and what both functions must make of it: CaptionOf the
// plain text and the mnemonic's places and letter, SpokenCaption the spoken text. kRows fills the
// fields by position, so a new or moved field shifts the values of each row.
struct CCaptionRow {
    const char* m_pszName;
    const char* m_pszText;
    bool m_bPrefix;
    const char* m_pszPlain;
    std::size_t m_nMnemonic;  // bytes into the plain text
    // Counted in UTF-16 units, which differ from bytes once the text leaves ASCII: in
    // AfterJapanese seven characters of three bytes and a bracket come before the A, so it stands
    // at byte 22 but at unit 8.
    std::size_t m_nMnemonicUtf16;
    // Upper-cased ASCII letter; 0 does not by itself mean that no character is marked, since
    // NonAsciiMnemonic has a place, 0, and no letter.
    char m_chMnemonic;
    const char* m_pszSpoken;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row type.
void PrintTo(const CCaptionRow& row, std::ostream* pOut)
{
    *pOut << row.m_pszName;
}

// Stands in both place columns where no character is marked, since 0 is a real place.
constexpr std::size_t kNone = std::string::npos;

// clang-format off
const CCaptionRow kRows[] = {
    // name                  text                      prefix plain                 at     utf16  letter spoken
    {"MnemonicFirst",        "&Start",                 true,  "Start",              0,     0,     'S',  "Start"},
    {"MnemonicInside",       "Change&card",            true,  "Changecard",         6,     6,     'C',  "Changecard"},
    {"DoubledAmpersand",     "R&&D",                   true,  "R&D",                kNone, kNone, 0,    "R&D"},
    {"DoubledThenMnemonic",  "R&&&D",                  true,  "R&D",                2,     2,     'D',  "R&D"},
    {"LoneAmpersandAtEnd",   "End&",                   true,  "End&",               kNone, kNone, 0,    "End&"},
    {"OnlyTheFirstCounts",   "&A&B",                   true,  "AB",                 0,     0,     'A',  "AB"},
    {"Empty",                "",                       true,  "",                   kNone, kNone, 0,    ""},
    {"NoPrefix",             "&Total",                 false, "&Total",             kNone, kNone, 0,    "&Total"},
    {"AfterJapanese",        "バージョン情報(&A)...",  true,  "バージョン情報(A)...", 22,  8,     'A',  "バージョン情報(A)..."},
    {"UpperCased",           "&ok",                    true,  "ok",                 0,     0,     'O',  "ok"},
    {"NonAsciiMnemonic",     "&あ",                    true,  "あ",                 0,     0,     0,    "あ"},
    {"LineBreaks",           "one\r\ntwo\r\n",         false, "one\ntwo\n",         kNone, kNone, 0,    "one two"},
    {"LoneBreaks",           "a\rb\nc",                false, "a\nb\nc",            kNone, kNone, 0,    "a b c"},
};
// clang-format on

class CCaptionTest : public testing::TestWithParam<CCaptionRow> {};

TEST_P(CCaptionTest, ShowsAndSpeaksAsEveryBackendDoes)
{
    const CCaptionRow& row = GetParam();
    const CCaption caption = CaptionOf(row.m_pszText, row.m_bPrefix);
    EXPECT_EQ(caption.m_strPlain, row.m_pszPlain);
    EXPECT_EQ(caption.m_nMnemonic, row.m_nMnemonic);
    EXPECT_EQ(caption.m_nMnemonicUtf16, row.m_nMnemonicUtf16);
    EXPECT_EQ(caption.m_chMnemonic, row.m_chMnemonic);
    EXPECT_EQ(SpokenCaption(row.m_pszText, row.m_bPrefix), row.m_pszSpoken);
}

// The row name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Captions, CCaptionTest, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.m_pszName); });

// Each inner break turns into one space and the last one leaves nothing behind, while the wide
// spaces that pad the third line stay as they are.
TEST(CSpokenTextTest, TheShowdownsThreeLinesAreOneLine)
{
    EXPECT_EQ(SpokenText("引き分けです。\r\nコンピュータ：ノーペア\r\nあなた　　　：ノーペア\r\n"),
              "引き分けです。 コンピュータ：ノーペア あなた　　　：ノーペア");
    EXPECT_EQ(SpokenText("\r\n\r\n"), "");
}

}  // namespace
