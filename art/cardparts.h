// Pieces of the card drawings shared between the pip cards, the court cards and the back.
#pragma once

#include "raster.h"
#include "shapes.h"

namespace cardart {

// Rounded one-unit outline in nInk around the card, drawn on the white canvas.
void DrawCardFrame(CCanvas& canvas, std::uint32_t nInk);

// Rank glyph and small suit sign in the top-left corner (kRankBox, kSuitBox); the bottom-right
// copy comes from CCanvas::MirrorHalfTurn.
void DrawCornerIndex(CCanvas& canvas, ESuit eSuit, int nRank, std::uint32_t nInk);

// Court figure of nRank 11 (jack), 12 (queen) or 13 (king) with its panel, drawn for the upper
// half; the caller then mirrors the canvas about the line through its centre with the direction
// (kCourtDivideX, kCourtDivideY), which parts the figure from its turned copy.
void DrawCourtPanel(CCanvas& canvas, ESuit eSuit, int nRank);
inline constexpr double kCourtDivideX = 43.0;  // direction of the line that splits the figures
inline constexpr double kCourtDivideY = -14.0;

}  // namespace cardart
