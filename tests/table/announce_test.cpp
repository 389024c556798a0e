// What the table tells screen readers as news: one announcement per change on the screen, as one
// line, with the cards that changed.
#include "table_fixture.h"

#include <string>

namespace {

std::string CountText(int n)
{
    return "カード交換はあと" + std::to_string(n) + "回できます。";
}

std::string SpokenCards(const CHand& hand)
{
    std::string str;
    for (int i = 0; i < 5; ++i) {
        if (i)
            str += " ";
        str += SpokenCard(hand.GetCard(i));
    }
    return str;
}

// The showdown text's lines, each ended by "\r\n", read as one line.
std::string OneLine(const std::string& strText)
{
    std::string str;
    for (std::size_t nFrom = 0; nFrom < strText.size();) {
        const std::size_t nEnd = strText.find("\r\n", nFrom);
        if (!str.empty())
            str += ' ';
        str.append(strText, nFrom, nEnd - nFrom);
        nFrom = nEnd == std::string::npos ? strText.size() : nEnd + 2;
    }
    return str;
}

struct CNewsCase {
    const char* m_pszName;
    // S Start, C ChangeCard, B Bet, 1 to 5 tick that box, A the About box opened and closed.
    const char* m_pszScript;
    // What each action announces: '.' nothing, '1' to '5' the count and the player's hand,
    // 'V' the showdown and the computer's hand.
    const char* m_pszNews;
};

void PrintTo(const CNewsCase& c, std::ostream* pOut)
{
    *pOut << c.m_pszName;
}

class CNewsTest : public CTableTest, public ::testing::WithParamInterface<CNewsCase> {};

TEST_P(CNewsTest, EachChangeIsAnnouncedOnce)
{
    const CNewsCase& c = GetParam();
    const std::string strScript = c.m_pszScript;
    ASSERT_EQ(strScript.size(), std::string(c.m_pszNews).size());
    Play([&](CHeadlessWindow& w) {
        for (std::size_t i = 0; i < strScript.size(); ++i) {
            const char act = strScript[i];
            const std::size_t nBefore = w.GetAnnouncements().size();
            const std::string strMessage = w.GetText(IDC_MESSAGE);
            if (act == 'S')
                w.Click(IDC_START);
            else if (act == 'C')
                w.Click(IDC_CHANGECARD);
            else if (act == 'B')
                w.Click(IDC_BET);
            else if (act == 'A')
                w.SysCommand(IDM_ABOUTBOX);
            else
                w.Click(kBoxes[act - '1']);
            const std::vector<std::string> news = w.GetAnnouncements();
            const char want = c.m_pszNews[i];
            const std::string strStep = "step " + std::to_string(i + 1) + " '" + act + "'";
            if (want == '.') {
                EXPECT_EQ(news.size(), nBefore) << strStep;
                continue;
            }
            ASSERT_EQ(news.size(), nBefore + 1) << strStep;
            if (want == 'V') {
                EXPECT_EQ(news.back(),
                          OneLine(w.GetText(IDC_MESSAGE)) + " " + SpokenCards(m_dlg.ComputerHand()))
                    << strStep;
            } else {
                EXPECT_EQ(news.back(),
                          CountText(want - '0') + " " + SpokenCards(m_dlg.PlayerHand()))
                    << strStep;
                EXPECT_EQ(w.GetText(IDC_MESSAGE), CountText(want - '0')) << strStep;
            }
            EXPECT_EQ(news.back().find_first_of("\r\n"), std::string::npos) << strStep;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Table, CNewsTest,
    ::testing::Values(CNewsCase{"NothingBeforeTheFirstDeal", "13CBA", "....."},
                      CNewsCase{"Start", "S", "5"},
                      CNewsCase{"ExchangeTellsTheNewHand", "S1C", "5.4"},
                      CNewsCase{"ExchangeOfNothingIsSilent", "SC1C", "5..4"},
                      CNewsCase{"TicksAndTheAboutBoxAreNoNews", "S24A", "5..."},
                      CNewsCase{"CountsDownToTheShowdown", "S1C2C3C4C5C", "5.4.3.2.1.V"},
                      CNewsCase{"BetRightAfterStart", "SB", "5V"},
                      CNewsCase{"NothingToPressAfterTheShowdown", "S3BCB", "5.V.."},
                      CNewsCase{"StartMidDealAndAfterTheShowdown", "S1CSBS", "5.45V5"}),
    [](const auto& info) { return std::string(info.param.m_pszName); });

TEST_F(CTableTest, AnnouncementsSayTheCardsInWords)
{
    // The computer takes the five front cards, the ace to five of clubs; the player, in slot
    // order, the king of spades, three of hearts, ace of diamonds, three of diamonds and nine
    // of clubs.
    const std::vector<int> values = ValuesDealing({52, 29, 14, 16, 9});
    Play([&](CHeadlessWindow& w) {
        ChooseValues(values);
        w.Click(IDC_START);
        w.Click(IDC_BET);
        EXPECT_EQ(w.GetText(IDC_MESSAGE), "あなたの負けです。\r\nコンピュータ：ストレートフラッシュ"
                                          "\r\nあなた　　　：ワンペア\r\n")
            << "the screen keeps its three lines";
        EXPECT_EQ(
            w.GetAnnouncements(),
            (std::vector<std::string>{
                "カード交換はあと5回できます。 ダイヤのエース ハートの3 ダイヤの3 "
                "クラブの9 スペードのキング",
                "あなたの負けです。 コンピュータ：ストレートフラッシュ あなた　　　：ワンペア "
                "クラブのエース クラブの2 クラブの3 クラブの4 クラブの5"}));
    });
}

}  // namespace
