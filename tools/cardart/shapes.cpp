// Outlines of the four suit signs and of the rank glyphs A, 2 to 10, J, Q, K.
#include "shapes.h"

#include <numbers>

namespace cardart {

namespace {

// Suit signs are built once in a unit box and then scaled, turned and moved into place by
// PlacedSuit, while rank glyphs are built afresh on each call in a cell ten units high. Both come
// out as CPath contours with y pointing down. The parts of a sign or glyph may overlap freely,
// because CPath::Close gives them one winding and a non-zero fill then unites them.
constexpr double kPi = std::numbers::pi;

CPath MakeHeart() {
    CPath path;
    path.MoveTo(0, 0.5)
        .CubicTo(-0.16, 0.30, -0.5, 0.10, -0.5, -0.19)
        .CubicTo(-0.5, -0.39, -0.36, -0.5, -0.24, -0.5)
        .CubicTo(-0.11, -0.5, -0.03, -0.42, 0, -0.31)
        .CubicTo(0.03, -0.42, 0.11, -0.5, 0.24, -0.5)
        .CubicTo(0.36, -0.5, 0.5, -0.39, 0.5, -0.19)
        .CubicTo(0.5, 0.10, 0.16, 0.30, 0, 0.5)
        .Close();
    return path;
}

CPath MakeSpade() {
    CPath path;
    path.MoveTo(0, -0.5)
        .CubicTo(0.12, -0.31, 0.5, -0.12, 0.5, 0.11)
        .CubicTo(0.5, 0.28, 0.38, 0.37, 0.26, 0.37)
        .CubicTo(0.16, 0.37, 0.09, 0.32, 0.05, 0.25)
        .CubicTo(0.06, 0.37, 0.12, 0.46, 0.25, 0.5)
        .LineTo(-0.25, 0.5)
        .CubicTo(-0.12, 0.46, -0.06, 0.37, -0.05, 0.25)
        .CubicTo(-0.09, 0.32, -0.16, 0.37, -0.26, 0.37)
        .CubicTo(-0.38, 0.37, -0.5, 0.28, -0.5, 0.11)
        .CubicTo(-0.5, -0.12, -0.12, -0.31, 0, -0.5)
        .Close();
    return path;
}

// Each lobe centre lies one radius inside the box, so the lobes touch its top, left and right
// edges. The small middle circle fills the gap between them, and the stem overlaps it.
CPath MakeClub() {
    constexpr double kR = 0.235;
    CPath path;
    path.Ellipse(0, -0.5 + kR, kR, kR)
        .Ellipse(-0.5 + kR, 0.08, kR, kR)
        .Ellipse(0.5 - kR, 0.08, kR, kR)
        .Ellipse(0, 0.0, 0.14, 0.14);
    path.MoveTo(0.05, 0.05)
        .CubicTo(0.06, 0.30, 0.12, 0.45, 0.25, 0.5)
        .LineTo(-0.25, 0.5)
        .CubicTo(-0.12, 0.45, -0.06, 0.30, -0.05, 0.05)
        .Close();
    return path;
}

CPath MakeDiamond() {
    CPath path;
    path.MoveTo(0, -0.5)
        .QuadTo(0.22, -0.22, 0.5, 0)
        .QuadTo(0.22, 0.22, 0, 0.5)
        .QuadTo(-0.22, 0.22, -0.5, 0)
        .QuadTo(-0.22, -0.22, 0, -0.5)
        .Close();
    return path;
}

}  // namespace

const CPath& SuitPath(ESuit eSuit) {
    // Built on the first call and kept until the program ends, so the returned references stay
    // valid.
    static const CPath clubs = MakeClub(), diamonds = MakeDiamond(), hearts = MakeHeart(),
                       spades = MakeSpade();
    switch (eSuit) {
        case ESuit::Clubs: return clubs;
        case ESuit::Diamonds: return diamonds;
        case ESuit::Hearts: return hearts;
        case ESuit::Spades: break;
    }
    return spades;
}

CPath PlacedSuit(ESuit eSuit, double dCX, double dCY, double dW, double dH, bool bInverted) {
    // The rightmost transform acts first: half turn about the origin, then scale, then move. The
    // sign therefore turns about its own centre. At (22.5, 17) and 11 by 12, the corner (0.5, 0.5)
    // lands on (28, 23).
    CXform xform = CXform::Translate(dCX, dCY) * CXform::Scale(dW, dH);
    if (bInverted) xform = xform * CXform::HalfTurn(0, 0);
    return SuitPath(eSuit).Transformed(xform);
}

int RankGlyphWidth(int nRank) { return nRank == 10 ? 9 : 7; }

// Strokes are centred on their radii and lines, so curves are set one unit inside the cell edge
// they should touch.
CPath RankGlyph(int nRank) {
    CPath path;
    switch (nRank) {
        case 1:
            path.Polygon({{2.4, 0}, {4.6, 0}, {7, 10}, {5, 10}, {3.5, 3.2}, {2, 10}, {0, 10}});
            path.Rect(1.8, 6, 3.4, 2);
            break;
        case 2:
            // The arc ends near (5.5, 4.5), where the diagonal picks it up and leads down to the
            // foot.
            path.ArcBand(3.5, 3.2, 2.5, 2.2, kPi, 2.2 * kPi, 2);
            path.Polyline({{5.3, 4.6}, {1.0, 8.6}}, 2);
            path.Rect(0, 8, 7, 2);
            break;
        case 3:
            path.ArcBand(3.4, 2.6, 2.4, 1.6, 0.95 * kPi, 2.5 * kPi, 2);
            path.ArcBand(3.4, 7.0, 2.6, 2.0, 1.5 * kPi, 3.05 * kPi, 2);
            break;
        case 4:
            path.Rect(4, 0, 2, 10);
            path.Polyline({{5, 0.8}, {0.6, 7}}, 2);
            path.Rect(0, 6, 7, 2);
            break;
        case 5:
            path.Rect(1, 0, 6, 2);
            path.Rect(1, 0, 2, 5);
            path.ArcBand(3.5, 6.6, 2.5, 2.4, 1.2 * kPi, 2.85 * kPi, 2);
            break;
        case 6:
            path.ArcBand(3.5, 6.6, 2.5, 2.4, 0, 2 * kPi, 2);
            path.ArcBand(4.5, 6.0, 3.5, 5.0, 0.95 * kPi, 1.55 * kPi, 2);
            break;
        case 7:
            path.Rect(0, 0, 7, 2);
            path.Polyline({{6, 1.6}, {2.6, 10}}, 2);
            break;
        case 8:
            path.ArcBand(3.5, 2.6, 2.2, 1.6, 0, 2 * kPi, 2);
            path.ArcBand(3.5, 7.1, 2.5, 1.9, 0, 2 * kPi, 2);
            break;
        case 9:
            // The six turned by half a turn about (3.5, 5); a change to one needs the matching
            // change in the other.
            path.ArcBand(3.5, 3.4, 2.5, 2.4, 0, 2 * kPi, 2);
            path.ArcBand(2.5, 4.0, 3.5, 5.0, 1.95 * kPi, 2.55 * kPi, 2);
            break;
        case 10:
            path.Rect(0, 0, 2, 10);
            // The zero reaches from x = 3 to 9, which is why this glyph is nine units wide.
            path.ArcBand(6, 5, 2, 4, 0, 2 * kPi, 2);
            break;
        case 11:
            path.Rect(2, 0, 5, 2);
            path.Rect(4, 0, 2, 7);
            // At angle 0 the band spans x from 4 to 6 at y = 7, exactly the lower end of the stem.
            path.ArcBand(3, 7, 2, 2, 0, 0.95 * kPi, 2);
            break;
        case 12:
            path.ArcBand(3.5, 4.6, 2.5, 3.6, 0, 2 * kPi, 2);
            path.Polyline({{4.2, 7.2}, {7, 10}}, 2);
            break;
        default:
            path.Rect(0, 0, 2, 10);
            path.Polyline({{1.4, 6.2}, {6.3, 0}}, 2);
            path.Polyline({{3.0, 4.4}, {6.8, 10}}, 2);
            break;
    }
    return path;
}

}  // namespace cardart
