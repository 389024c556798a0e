// What the program's images show, in words: the names a screen reader gives the cards.
#include "restable.h"

#include "resource.h"

#include <array>
#include <cstddef>

namespace {

struct CImageNames {
    std::string m_strBack = "裏向きのカード";
    std::array<std::string, IDB_CARD_LAST - IDB_CARD_FIRST + 1> m_faces;
    std::string m_strNone;

    CImageNames()
    {
        static const char* const kSuits[] = {"クラブ", "ダイヤ", "ハート", "スペード"};
        static const char* const kRanks[] = {"エース",   "2",        "3",     "4", "5",
                                             "6",        "7",        "8",     "9", "10",
                                             "ジャック", "クイーン", "キング"};
        for (std::size_t i = 0; i < m_faces.size(); ++i)
            m_faces[i] = std::string(kSuits[i / 13]) + "の" + kRanks[i % 13];
    }
};

}  // namespace

const std::string& ResImageName(int nID)
{
    // Every deal names ten cards: made once, they cost a copy into a string that has the room.
    static const CImageNames s_names;
    if (nID == IDB_CARD_BACK)
        return s_names.m_strBack;
    if (nID < IDB_CARD_FIRST || nID > IDB_CARD_LAST)
        return s_names.m_strNone;
    return s_names.m_faces[static_cast<std::size_t>(nID - IDB_CARD_FIRST)];
}
