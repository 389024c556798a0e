// Hand-score helpers: the score clamp, the category names and the showdown text.
#include "verdict.h"

int NormalizeScore(int nScore)
{
    // Out-of-range scores are not pulled to the nearest bound: 106 becomes 0, the no-pair score.
    return (nScore >= 1 && nScore <= 105) ? nScore : 0;
}

std::string_view GetHandName(int nScore)
{
    if (nScore == 0)
        return "ノーペア";
    // The bounds must be tested in rising order: 13, a pair of aces, stops here, while 14 goes on
    // to the next band.
    if (nScore <= 13)
        return "ワンペア";
    if (nScore <= 26)
        return "ツーペア";
    if (nScore <= 39)
        return "スリーカード";
    if (nScore <= 52)
        return "ストレート";
    if (nScore <= 65)
        return "フラッシュ";
    if (nScore <= 78)
        return "フルハウス";
    if (nScore <= 91)
        return "フォーカード";
    if (nScore <= 104)
        return "ストレートフラッシュ";
    if (nScore == 105)
        return "ロイヤルストレートフラッシュ";
    return {};
}

std::string BuildVerdictText(int nComputerScore, int nPlayerScore)
{
    std::string strText;
    // Only the scores decide, so two pairs of kings, both 12, draw whatever the other cards are.
    if (nComputerScore < nPlayerScore)
        strText = "あなたの勝ちです。\r\n";
    else if (nComputerScore == nPlayerScore)
        strText = "引き分けです。\r\n";
    else
        strText = "あなたの負けです。\r\n";
    strText += "コンピュータ：";
    strText += GetHandName(nComputerScore);
    strText += "\r\nあなた　　　：";
    strText += GetHandName(nPlayerScore);
    strText += "\r\n";
    return strText;
}
