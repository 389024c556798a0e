// The table's controls and words as the tests of every layer name them, from tables of their own.
#pragma once

#include "card.h"
#include "resource.h"

#include <string>

inline constexpr int kPlayerPlaces[5] = {IDC_PLAYER_CARD1, IDC_PLAYER_CARD2, IDC_PLAYER_CARD3,
                                         IDC_PLAYER_CARD4, IDC_PLAYER_CARD5};
inline constexpr int kComputerPlaces[5] = {IDC_COMPUTER_CARD1, IDC_COMPUTER_CARD2,
                                           IDC_COMPUTER_CARD3, IDC_COMPUTER_CARD4,
                                           IDC_COMPUTER_CARD5};
inline constexpr int kBoxes[5] = {IDC_EXCHANGE1, IDC_EXCHANGE2, IDC_EXCHANGE3, IDC_EXCHANGE4,
                                  IDC_EXCHANGE5};
inline const char kStartText[] = "カード交換はあと5回できます。";
inline const char kBackName[] = "裏向きのカード";

// A card as a screen reader should say it.
inline std::string SpokenCard(const Card& card)
{
    static const char* const kSuits[] = {"クラブ", "ダイヤ", "ハート", "スペード"};
    static const char* const kRanks[] = {"エース", "2", "3",  "4",        "5",        "6",     "7",
                                         "8",      "9", "10", "ジャック", "クイーン", "キング"};
    return std::string(kSuits[card.suit - 1]) + "の" + kRanks[card.rank - 1];
}

// What a screen reader should call box i (0 to 4): the card place it stands under.
inline std::string BoxName(int i)
{
    return std::to_string(i + 1) + "枚目を交換";
}
