// What the program's images show, in words: the names a screen reader gives the cards.
#include "restable.h"

#include "resource.h"

std::string ResImageName(int nID)
{
    static const char* const kSuits[] = {"クラブ", "ダイヤ", "ハート", "スペード"};
    static const char* const kRanks[] = {"エース", "2", "3",  "4",        "5",        "6",     "7",
                                         "8",      "9", "10", "ジャック", "クイーン", "キング"};
    if (nID == IDB_CARD_BACK)
        return "裏向きのカード";
    if (nID < IDB_CARD_FIRST || nID > IDB_CARD_LAST)
        return {};
    const int nIndex = nID - IDB_CARD_FIRST;
    return std::string(kSuits[nIndex / 13]) + "の" + kRanks[nIndex % 13];
}
