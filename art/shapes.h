// Suit signs and rank glyphs of the card art as paths.
#pragma once

#include "raster.h"

namespace cardart {

enum class ESuit { Clubs = 1, Diamonds = 2, Hearts = 3, Spades = 4 };

// The suit sign filling a dW x dH box centred on (dCX, dCY), upright (the heart's lobes and the
// spade's point up) or turned by a half turn when bInverted.
CPath PlacedSuit(ESuit eSuit, double dCX, double dCY, double dW, double dH, bool bInverted);

// Width in units of the glyph for nRank (1 ace .. 13 king): 7, or 9 for the ten.
int RankGlyphWidth(int nRank);

// Glyph of nRank in a cell RankGlyphWidth(nRank) wide and 10 high with its top-left at the
// origin, with strokes two units wide. For 1x (bSmooth false) it is a pixel map whose edges lie
// on the unit grid, to be filled with the even-odd rule; for larger scales an outline of the same
// letter, to be filled with the non-zero rule.
CPath RankGlyph(int nRank, bool bSmooth);

// Small suit sign of the corner index in a 7 x 8 cell with its top-left at the origin; pixel map
// or outline as for RankGlyph.
CPath IndexSuit(ESuit eSuit, bool bSmooth);

// Outline of a pixel map ('#' for ink) of nRows rows of equal length, as RankGlyph describes.
CPath PixelMapPath(const char* const* ppRows, int nRows, bool bSmooth);

}  // namespace cardart
