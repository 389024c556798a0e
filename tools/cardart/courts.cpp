// Jack, queen and king: the framed panel with the court figure and its suit signs.
#include "artdefs.h"
#include "cardparts.h"

namespace cardart {

void DrawCourtPanel(CCanvas& canvas, ESuit eSuit, int nRank) {
    (void)nRank;
    canvas.Fill(CPath().Rect(14, 8, 43, 80), kBlack);
    canvas.Fill(CPath().Rect(15, 9, 41, 78), kWhite);
    canvas.Fill(PlacedSuit(eSuit, 22.5, 17, 11, 12, false), SuitInk(static_cast<int>(eSuit)));
}

}  // namespace cardart
