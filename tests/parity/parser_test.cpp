// The parity table's reader and judge: what a line means, which lines it refuses (with their
// line number), and how a check is judged against the snapshots before and after a step.
#include "paritytable.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads a whole table from a string, as the tests below all do. The error is cleared first, so a
// message found in it afterwards comes from this call and not from an earlier one.
std::vector<CParitySession> Parse(const std::string& strText, std::string& strError)
{
    std::istringstream in(strText);
    std::vector<CParitySession> sessions;
    strError.clear();
    // A refused table gives back no sessions, not even those read before the bad line, so a caller
    // can take an empty result as the refusal.
    if (!ParseParityTable(in, sessions, strError))
        sessions.clear();
    return sessions;
}

// Reads one table that mixes the forms a line can take. It starts with a UTF-8 byte order mark,
// its comment ends in CR LF and one step is indented, and none of these may disturb what is read
// after them.
TEST(CParityReaderTest, ReadsStepsAndTheChecksAfterEach)
{
    std::string strError;
    const std::vector<CParitySession> sessions = Parse("\xEF\xBB\xBF# a comment\r\n"
                                                       "session First one\n"
                                                       "focus IDC_START\n"
                                                       "  key Shift+Tab\n"
                                                       "states IDC_FINISH focused\n"
                                                       "key Alt+F4 to IDD_CORVANTA_DIALOG\n"
                                                       "name IDC_STATIC#2 != \"a \\\"b\\\"\\n\"\n"
                                                       "description IDC_EXCHANGE2 = name "
                                                       "IDC_PLAYER_CARD2\n"
                                                       "keydown Space\n"
                                                       "role IDC_START push button\n"
                                                       "menu IDM_ABOUTBOX\n"
                                                       "window IDD_ABOUTBOX\n"
                                                       "click IDOK\n"
                                                       "ended IDCANCEL\n"
                                                       "session Second\n"
                                                       "close\n"
                                                       "unchanged\n",
                                                       strError);
    ASSERT_EQ(sessions.size(), 2u) << strError;
    const CParitySession& s = sessions[0];
    EXPECT_EQ(s.m_strTitle, "First one");
    // Five steps are written in this session, but six are expected: the reader puts an Open step
    // first, which holds the checks that come before any written step, here the focus check on
    // IDC_START.
    ASSERT_EQ(s.m_steps.size(), 6u);
    EXPECT_EQ(s.m_steps[0].m_kind, ParityStepKind::Open);
    ASSERT_EQ(s.m_steps[0].m_checks.size(), 1u);
    EXPECT_EQ(s.m_steps[0].m_checks[0].m_control.m_nID, IDC_START);
    const CParityStep& tab = s.m_steps[1];
    EXPECT_EQ(tab.m_kind, ParityStepKind::Key);
    // Keys are kept as Windows virtual-key codes: 0x09 is Tab, and 0x73 below is F4. The modifiers
    // are flags of their own.
    EXPECT_EQ(tab.m_key.m_nVk, 0x09u);
    EXPECT_TRUE(tab.m_key.m_bShift);
    EXPECT_FALSE(tab.m_key.m_bAlt);
    ASSERT_EQ(tab.m_checks.size(), 1u);
    EXPECT_EQ(tab.m_checks[0].m_nStates, unsigned{kParityFocused});
    const CParityStep& close = s.m_steps[2];
    EXPECT_EQ(close.m_key.m_nVk, 0x73u);
    EXPECT_TRUE(close.m_key.m_bAlt);
    EXPECT_EQ(close.m_nTarget, IDD_CORVANTA_DIALOG);
    ASSERT_EQ(close.m_checks.size(), 2u);
    // IDC_STATIC#2 is kept as an ordinal among the controls without an id, counted from 1, so
    // m_nStatic is what tells it from a control with an id.
    EXPECT_EQ(close.m_checks[0].m_control.m_nStatic, 2);
    EXPECT_TRUE(close.m_checks[0].m_bNot);
    // Two layers of escapes are at work: C++ leaves \" and \n in the table's line, and the reader
    // then turns them into a quote and a line break.
    EXPECT_EQ(close.m_checks[0].m_value.m_strText, "a \"b\"\n");
    EXPECT_EQ(close.m_checks[1].m_value.m_kind, CParityValue::Kind::Property);
    EXPECT_EQ(close.m_checks[1].m_value.m_prop, ParityProp::Name);
    // Lines count from 1 and include the comment at the top: comment 1, session 2, focus 3, key 4,
    // states 5, key 6, name 7, description 8.
    EXPECT_EQ(close.m_checks[1].m_nLine, 8);
    EXPECT_EQ(s.m_steps[3].m_checks[0].m_strRole, "push button");
    EXPECT_EQ(s.m_steps[4].m_nCommand, 0x0010);
    // This is the ended check after the click, and 2 is IDCANCEL. The window check before it
    // belongs to the menu step at index 4.
    EXPECT_EQ(s.m_steps[5].m_checks[0].m_nNumber, 2);
    EXPECT_EQ(sessions[1].m_steps[1].m_kind, ParityStepKind::Close);
}

// One table that must be refused. The name becomes part of the test's name, so it has to be unique
// and made of characters GoogleTest accepts there.
struct CBadLine {
    const char* m_pszName;
    // The whole table, not just the bad line, since the line number in the expected message counts
    // from its start.
    const char* m_pszText;
    const char* m_pszError;  // the start of the message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CBadLine. Without it a failing row would be printed as raw bytes.
void PrintTo(const CBadLine& row, std::ostream* pOut)
{
    *pOut << row.m_pszName;
}

class CParityBadLineTest : public testing::TestWithParam<CBadLine> {};

TEST_P(CParityBadLineTest, IsRefusedWithItsLine)
{
    std::string strError;
    EXPECT_TRUE(Parse(GetParam().m_pszText, strError).empty());
    // rfind with position 0 can match only at the start, which makes this a prefix test: the line
    // number and first words are fixed, the rest of the message is free.
    EXPECT_EQ(strError.rfind(GetParam().m_pszError, 0), 0u) << strError;
}

// Each text has a single fault, and its lines before that are valid, so the reported line is the
// faulty one. A session that checks nothing is reported at its session line, not at its last step.
const CBadLine kBadLines[] = {
    {"StepBeforeASession", "key Tab\n", "line 1: a step or check before"},
    {"UnknownWord", "session s\nfocus IDC_START\nwobble\n", "line 3: unknown word"},
    {"UnknownControl", "session s\nfocus IDC_NOTHING\n", "line 2: unknown control"},
    {"DialogIsNoControl", "session s\nchecked IDD_ABOUTBOX\n", "line 2: unknown control"},
    {"ZeroStatic", "session s\nrole IDC_STATIC#0 label\n", "line 2: bad control"},
    {"UnknownKey", "session s\nkey Ctrl+Tab\n", "line 2: unknown modifier"},
    {"HeldKeyWithModifier", "session s\nkeydown Alt+S\n", "line 2: a held key"},
    {"UnknownRole", "session s\nrole IDC_START button\n", "line 2: unknown role"},
    {"RepeatedState", "session s\nstates IDC_START focused focused\n", "line 2: unknown or"},
    {"MissingOperator", "session s\ntext IDC_MESSAGE \"x\" y\n", "line 2: text: = or !="},
    {"UnterminatedText", "session s\ntext IDC_MESSAGE = \"x\n", "line 2: unterminated"},
    {"TextAfterValue", "session s\ntext IDC_MESSAGE = card x\n", "line 2: text after"},
    {"UnknownMenu", "session s\nmenu IDC_START\n", "line 2: menu:"},
    {"BadResult", "session s\nended 3\n", "line 2: bad result"},
    {"TwiceTheSameTitle", "session s\nunchanged\nsession s\n", "line 3: a second session"},
    {"NothingChecked", "session s\nkey Tab\n", "line 1: session s checks nothing"},
};

INSTANTIATE_TEST_SUITE_P(Parity, CParityBadLineTest, testing::ValuesIn(kBadLines),
                         [](const auto& info) { return std::string(info.param.m_pszName); });

// Judges the checks of one step read from lines against before and after.
std::vector<std::string> Judge(const std::string& strChecks, const CParitySnapshot& before,
                               const CParitySnapshot& after)
{
    std::string strError;
    const std::vector<CParitySession> sessions =
        Parse("session s\nkey Tab\n" + strChecks, strError);
    EXPECT_EQ(sessions.size(), 1u) << strError;
    // The placeholder keeps an unreadable check from passing as "no failures" and avoids indexing
    // an empty list.
    return sessions.empty() ? std::vector<std::string>{"unread"}
                            : JudgeParityStep(sessions[0].m_steps[1], before, after);
}

TEST(CParityJudgeTest, ComparesWhatTheRunnerRead)
{
    CParitySnapshot before;
    before.m_nWindow = IDD_CORVANTA_DIALOG;
    before.m_strFocus = "IDC_START";
    before.m_controls["IDC_MESSAGE"].m_strText = "a\nb";
    before.m_controls["IDC_PLAYER_CARD2"].m_strName = "ハートの3";
    before.m_controls["IDC_EXCHANGE2"].m_strDescription = "ハートの3";
    CParitySnapshot after = before;
    after.m_strFocus = "IDC_EXCHANGE1";
    after.m_controls["IDC_EXCHANGE1"].m_nStates = kParityFocused | kParityChecked;

    // All of these hold: "before" compares with the earlier snapshot, "card" accepts the name of
    // any card, and the states are given in another order than the flags above without harm.
    EXPECT_TRUE(Judge("focus IDC_EXCHANGE1\n"
                      "text IDC_MESSAGE = \"a\\nb\"\n"
                      "text IDC_MESSAGE = before\n"
                      "name IDC_PLAYER_CARD2 = card\n"
                      "description IDC_EXCHANGE2 = name IDC_PLAYER_CARD2\n"
                      "states IDC_EXCHANGE1 checked focused\n"
                      "window IDD_CORVANTA_DIALOG\n",
                      before, after)
                    .empty());
    const std::vector<std::string> failures = Judge("focus IDC_START\n"
                                                    "name IDC_MESSAGE = card\n"
                                                    "states IDC_EXCHANGE1 focused\n"
                                                    "unchanged\n"
                                                    "ended\n"
                                                    "checked IDC_BET\n",
                                                    before, after);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(failures.size(), 6u);
    EXPECT_EQ(failures[0], "line 3: focus IDC_START: focus is IDC_EXCHANGE1");
    EXPECT_EQ(failures[2], "line 5: states IDC_EXCHANGE1 focused: its states are checked focused");
    EXPECT_EQ(failures[3], "line 6: unchanged: focus moved from IDC_START to IDC_EXCHANGE1");
    // A control absent from the snapshot is a failure of its own, not one read as unchecked.
    EXPECT_EQ(failures[5], "line 8: checked IDC_BET: the open dialog has no IDC_BET");
    EXPECT_TRUE(Judge("unchanged\n", before, before).empty());
}

// Two hands named by their images: the computer's a pair of kings, the player's no pair.
CParitySnapshot ShowdownSnapshot(const std::string& strMessage)
{
    const char* const kComputer[] = {"クラブのキング", "ハートのキング", "スペードの2", "ダイヤの5",
                                     "クラブの9"};
    const char* const kPlayer[] = {"スペードのエース", "ハートの3", "クラブの6", "ダイヤの8",
                                   "スペードのジャック"};
    CParitySnapshot snap;
    snap.m_nWindow = IDD_CORVANTA_DIALOG;
    for (int i = 0; i < 5; ++i) {
        snap.m_controls["IDC_COMPUTER_CARD" + std::to_string(i + 1)].m_strName = kComputer[i];
        snap.m_controls["IDC_PLAYER_CARD" + std::to_string(i + 1)].m_strName = kPlayer[i];
    }
    // Text and name get the same string, line breaks included; the test below relies on that to
    // make the name check fail.
    snap.m_controls["IDC_MESSAGE"].m_strText = strMessage;
    snap.m_controls["IDC_MESSAGE"].m_strName = strMessage;
    return snap;
}

TEST(CParityJudgeTest, TakesTheShowdownFromTheScorer)
{
    const std::string strLost =
        "あなたの負けです。\nコンピュータ：ワンペア\nあなた\u3000\u3000\u3000：ノーペア\n";
    const CParitySnapshot lost = ShowdownSnapshot(strLost);
    EXPECT_TRUE(Judge("text IDC_MESSAGE = showdown\n", lost, lost).empty());
    // The expected name has the message's lines joined by spaces, so a name that still holds line
    // breaks fails where the same text passed.
    const std::vector<std::string> spoken = Judge("name IDC_MESSAGE = showdown\n", lost, lost);
    ASSERT_EQ(spoken.size(), 1u) << "a name is one line";
    EXPECT_NE(spoken[0].find("あなたの負けです。 コンピュータ：ワンペア"), std::string::npos)
        << spoken[0];
    // The message claims a win, but the computer's pair of kings beats the player's ace high, so
    // the check fails.
    const CParitySnapshot won = ShowdownSnapshot("あなたの勝ちです。\n");
    EXPECT_EQ(Judge("text IDC_MESSAGE = showdown\n", won, won).size(), 1u);
    // With one card face down there is no full hand to score, and the failure names the control
    // instead of comparing the message.
    CParitySnapshot faceDown = lost;
    faceDown.m_controls["IDC_COMPUTER_CARD3"].m_strName = "裏向きのカード";
    EXPECT_EQ(Judge("text IDC_MESSAGE = showdown\n", faceDown, faceDown),
              std::vector<std::string>{
                  "line 3: text IDC_MESSAGE = showdown: IDC_COMPUTER_CARD3 names no card"});
}

TEST(CParityJudgeTest, KnowsTheCardNamesAndTheSymbols)
{
    EXPECT_TRUE(IsParityCardName("スペードのエース"));
    EXPECT_TRUE(IsParityCardName("ダイヤの10"));
    EXPECT_FALSE(IsParityCardName("裏向きのカード"));
    // The ace goes by its own word, so a 1 is no card name, while 10 is written in digits.
    EXPECT_FALSE(IsParityCardName("スペードの1"));
    // Controls with id -1 are numbered among themselves, not by position: the one at index 3 is
    // #2. An id without a symbol is shown as its number.
    EXPECT_EQ(
        ParitySymbolsOf({IDC_START, -1, 1, -1, 4242}),
        (std::vector<std::string>{"IDC_START", "IDC_STATIC#1", "IDOK", "IDC_STATIC#2", "#4242"}));
    EXPECT_EQ(ParityIdOf("IDC_BET"), 1017);
    // Without an ordinal the symbol gives no id at all, rather than -1.
    EXPECT_FALSE(ParityIdOf("IDC_STATIC").has_value());
}

}  // namespace
