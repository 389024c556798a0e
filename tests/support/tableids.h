// The table's controls and words as the tests of every layer name them.
#pragma once

#include "card.h"
#include "cardimage.h"
#include "resource.h"
#include "restable.h"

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

// A card as a screen reader should say it: its image's name, which the resources' own tests
// check (a sample by id, and 52 names for the 52 faces).
inline std::string SpokenCard(const Card& card)
{
    return ResImageName(ResCardImageID(card.number));
}

// What a screen reader should call box i (0 to 4): the card place it stands under.
inline std::string BoxName(int i)
{
    return std::to_string(i + 1) + "枚目を交換";
}
