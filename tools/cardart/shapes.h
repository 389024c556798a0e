// Suit signs and rank glyphs of the card art as paths.
#pragma once

#include "raster.h"

namespace cardart {

enum class ESuit { Clubs = 1, Diamonds = 2, Hearts = 3, Spades = 4 };

// The suit sign filling the box [-0.5, 0.5] x [-0.5, 0.5], point up (the heart's lobes up).
const CPath& SuitPath(ESuit eSuit);

// SuitPath(eSuit) stretched to dW x dH about (dCX, dCY), turned by a half turn when bInverted.
CPath PlacedSuit(ESuit eSuit, double dCX, double dCY, double dW, double dH, bool bInverted);

// Width in units of the glyph for nRank (1 ace .. 13 king): 7, or 9 for the ten.
int RankGlyphWidth(int nRank);

// Glyph of nRank in a cell RankGlyphWidth(nRank) wide and 10 high with its top-left at the
// origin; strokes are two units wide and lie on the unit grid, so they stay crisp at 1x.
CPath RankGlyph(int nRank);

}  // namespace cardart
