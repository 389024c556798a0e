// Constants shared by the card art, its file writer and its tests: sizes, ids, palettes, boxes.
#pragma once

#include "resource.h"

#include <array>
#include <cstdint>

namespace cardart {

inline constexpr int kCardWidth = 71;
inline constexpr int kCardHeight = 96;
inline constexpr int kMaxScale = 3;

// The image resources the art draws, as the program's resources number them.
inline constexpr int kFirstFaceID = IDB_CARD_FIRST;  // ace of clubs
inline constexpr int kLastFaceID = IDB_CARD_LAST;    // king of spades
inline constexpr int kBackID = IDB_CARD_BACK;

inline constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
inline constexpr std::uint32_t kBlack = 0xFF000000u;
inline constexpr std::uint32_t kRed = 0xFFFF0000u;

// The 16-colour palette in its canonical order; court cards and the icon use only these at 1x,
// and the 4-bit files index into it in this order.
inline constexpr std::array<std::uint32_t, 16> kPalette16 = {
    0xFF000000u, 0xFF800000u, 0xFF008000u, 0xFF808000u, 0xFF000080u, 0xFF800080u,
    0xFF008080u, 0xFFC0C0C0u, 0xFF808080u, 0xFFFF0000u, 0xFF00FF00u, 0xFFFFFF00u,
    0xFF0000FFu, 0xFFFF00FFu, 0xFF00FFFFu, 0xFFFFFFFFu,
};

// A pixel rectangle at 1x: columns [m_nX, m_nX + m_nWidth), rows [m_nY, m_nY + m_nHeight).
struct CArtBox {
    int m_nX;
    int m_nY;
    int m_nWidth;
    int m_nHeight;
};

// Top-left corner index at 1x. The rank glyph stays inside kRankBox and the small suit sign inside
// kSuitBox, with nothing else drawn in kIndexArea; the bottom-right index is the same turned by a
// half turn about the card's centre.
inline constexpr CArtBox kRankBox = {3, 4, 9, 10};
inline constexpr CArtBox kSuitBox = {3, 16, 9, 8};
inline constexpr CArtBox kIndexArea = {2, 2, 12, 24};

// Ink colour of a face card's suit: black for clubs and spades, red for diamonds and hearts.
constexpr std::uint32_t SuitInk(int nSuit)
{
    return (nSuit == 2 || nSuit == 3) ? kRed : kBlack;
}

}  // namespace cardart
