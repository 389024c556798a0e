// Outlines of the four suit signs and of the rank glyphs A, 2 to 10, J, Q, K.
#include "shapes.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace cardart {

namespace {

// Turns suit signs and rank glyphs into closed contours, either as drawn outlines or by tracing
// small pixel maps. Suits are written in a unit box, and a builder maps each point into place
// before the path sees it. Pixel maps are traced by collecting the sides between ink and blank and
// chaining them end to end into loops. The bSmooth flag picks the form, and with it the fill rule
// the caller has to use. Nothing is kept between calls, and paths are returned by value.
constexpr double kPi = std::numbers::pi;

// Builds a suit sign from its unit-box outline through the placement map, so that curves are
// flattened at the size they are drawn at. The maps used keep axes and scale each axis by a
// positive or negative factor, which keeps ellipses upright.
class CSuitBuilder {
public:
    explicit CSuitBuilder(const CXform& xform) : m_xform(xform) {}

    CSuitBuilder& M(double x, double y)
    {
        const CPoint p = Map(x, y);
        m_path.MoveTo(p.m_dX, p.m_dY);
        return *this;
    }
    CSuitBuilder& L(double x, double y)
    {
        const CPoint p = Map(x, y);
        m_path.LineTo(p.m_dX, p.m_dY);
        return *this;
    }
    CSuitBuilder& Q(double cx, double cy, double x, double y)
    {
        const CPoint c = Map(cx, cy), p = Map(x, y);
        m_path.QuadTo(c.m_dX, c.m_dY, p.m_dX, p.m_dY);
        return *this;
    }
    CSuitBuilder& C(double c1x, double c1y, double c2x, double c2y, double x, double y)
    {
        const CPoint c1 = Map(c1x, c1y), c2 = Map(c2x, c2y), p = Map(x, y);
        m_path.CubicTo(c1.m_dX, c1.m_dY, c2.m_dX, c2.m_dY, p.m_dX, p.m_dY);
        return *this;
    }
    CSuitBuilder& Circle(double x, double y, double r)
    {
        const CPoint c = Map(x, y);
        // Radii must stay positive when the map carries a half turn: with an x factor of -7, r =
        // 0.235 still gives 1.645. Only the two axis factors are read, so a rotating or shearing
        // map would give a wrong ellipse.
        m_path.Ellipse(c.m_dX, c.m_dY, std::abs(m_xform.m_dA) * r, std::abs(m_xform.m_dD) * r);
        return *this;
    }
    CSuitBuilder& Z()
    {
        m_path.Close();
        return *this;
    }
    // Moves the path out, so it has to be the last call on a builder.
    CPath Take() { return std::move(m_path); }

private:
    CPoint Map(double x, double y) const { return m_xform.Apply({x, y}); }

    CXform m_xform;
    CPath m_path;
};

// Takes the builder by value, so each sign starts from the caller's unused copy. With y pointing
// down, the contour goes from the bottom tip up the left lobe, through the notch at y = -0.31 and
// down the right, clockwise on screen.
CPath MakeHeart(CSuitBuilder b)
{
    return b.M(0, 0.5)
        .C(-0.16, 0.30, -0.5, 0.10, -0.5, -0.19)
        .C(-0.5, -0.39, -0.36, -0.5, -0.24, -0.5)
        .C(-0.11, -0.5, -0.03, -0.42, 0, -0.31)
        .C(0.03, -0.42, 0.11, -0.5, 0.24, -0.5)
        .C(0.36, -0.5, 0.5, -0.39, 0.5, -0.19)
        .C(0.5, 0.10, 0.16, 0.30, 0, 0.5)
        .Z()
        .Take();
}

CPath MakeSpade(CSuitBuilder b)
{
    return b.M(0, -0.5)
        .C(0.12, -0.31, 0.5, -0.12, 0.5, 0.11)
        .C(0.5, 0.28, 0.38, 0.37, 0.26, 0.37)
        .C(0.16, 0.37, 0.09, 0.32, 0.05, 0.25)
        .C(0.06, 0.37, 0.12, 0.46, 0.25, 0.5)
        .L(-0.25, 0.5)
        .C(-0.12, 0.46, -0.06, 0.37, -0.05, 0.25)
        .C(-0.09, 0.32, -0.16, 0.37, -0.26, 0.37)
        .C(-0.38, 0.37, -0.5, 0.28, -0.5, 0.11)
        .C(-0.5, -0.12, -0.12, -0.31, 0, -0.5)
        .Z()
        .Take();
}

// Three lobes, a small centre disc and a stem, all overlapping, so only the non-zero rule fills
// them as one shape. The side lobes' centres are 0.53 apart, more than two radii (0.47), and the
// disc bridges the gap between them.
CPath MakeClub(CSuitBuilder b)
{
    constexpr double kR = 0.235;
    return b.Circle(0, -0.5 + kR, kR)
        .Circle(-0.5 + kR, 0.08, kR)
        .Circle(0.5 - kR, 0.08, kR)
        .Circle(0, 0.0, 0.14)
        .M(0.05, 0.05)
        .C(0.06, 0.30, 0.12, 0.45, 0.25, 0.5)
        .L(-0.25, 0.5)
        .C(-0.12, 0.45, -0.06, 0.30, -0.05, 0.05)
        .Z()
        .Take();
}

CPath MakeDiamond(CSuitBuilder b)
{
    // Each control point lies a little inside the straight side, which makes the sides slightly
    // hollow: the first curve's midpoint is (0.235, -0.235), where a straight side would pass
    // through (0.25, -0.25).
    return b.M(0, -0.5)
        .Q(0.22, -0.22, 0.5, 0)
        .Q(0.22, 0.22, 0, 0.5)
        .Q(-0.22, 0.22, -0.5, 0)
        .Q(-0.22, -0.22, 0, -0.5)
        .Z()
        .Take();
}

}  // namespace

CPath PlacedSuit(ESuit eSuit, double dCX, double dCY, double dW, double dH, bool bInverted)
{
    const double dSign = bInverted ? -1 : 1;
    // Scaling comes first, then the move to the centre. For a 7 x 8 box at (3.5, 4), the point (0,
    // 0.5) lands at (3.5, 8), or at (3.5, 0) when inverted. Negating both factors keeps the
    // winding; negating just one would reverse the club's stem against its circles.
    const CSuitBuilder builder(CXform::Translate(dCX, dCY) * CXform::Scale(dSign * dW, dSign * dH));
    switch (eSuit) {
    case ESuit::Clubs:
        return MakeClub(builder);
    case ESuit::Diamonds:
        return MakeDiamond(builder);
    case ESuit::Hearts:
        return MakeHeart(builder);
    case ESuit::Spades:
        // Leaves the switch for the return below, so that a value outside the enum also yields a
        // path, the spade's.
        break;
    }
    return MakeSpade(builder);
}

int RankGlyphWidth(int nRank)
{
    // The ten's pixel rows are 9 characters long, and its outline also ends there: 6.2 + 1.8 +
    // half a stroke of 2 = 9.
    return nRank == 10 ? 9 : 7;
}

namespace {

// The rank glyphs as pixel maps, ten rows each, for the 1x index: drawn for that size, as a
// hinted font has bitmaps for its small sizes.
const char* const kGlyphs[14][10] = {
    {},
    {"..###..", "..###..", ".##.##.", ".##.##.", ".##.##.", "##...##", "#######", "##...##",
     "##...##", "##...##"},
    {".#####.", "##...##", ".....##", ".....##", "....##.", "...##..", "..##...", ".##....",
     "#######", "#######"},
    {".#####.", "##...##", ".....##", ".....##", "..####.", ".....##", ".....##", ".....##",
     "##...##", ".#####."},
    {"....##.", "...###.", "..####.", ".##.##.", "##..##.", "##..##.", "#######", "#######",
     "....##.", "....##."},
    {"#######", "##.....", "##.....", "######.", ".....##", ".....##", ".....##", "##...##",
     "##...##", ".#####."},
    {"..####.", ".##....", "##.....", "##.....", "######.", "##...##", "##...##", "##...##",
     "##...##", ".#####."},
    {"#######", "#######", ".....##", "....##.", "....##.", "...##..", "...##..", "..##...",
     "..##...", "..##..."},
    {".#####.", "##...##", "##...##", "##...##", ".#####.", "##...##", "##...##", "##...##",
     "##...##", ".#####."},
    {".#####.", "##...##", "##...##", "##...##", "##...##", ".######", ".....##", ".....##",
     "....##.", ".####.."},
    {".##..###.", "###.##.##", ".##.##.##", ".##.##.##", ".##.##.##", ".##.##.##", ".##.##.##",
     ".##.##.##", ".##.##.##", ".##..###."},
    {"..#####", "....##.", "....##.", "....##.", "....##.", "....##.", "....##.", "##..##.",
     "##..##.", ".####.."},
    {".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", "##.#.##", ".#####.",
     "....##.", ".....##"},
    {"##...##", "##..##.", "##.##..", "####...", "###....", "####...", "##.##..", "##..##.",
     "##...##", "##...##"},
};

// Chaikin's corner cutting, which takes a staircase of pixel edges towards a smooth curve.
std::vector<CPoint> CutCorners(const std::vector<CPoint>& loop)
{
    std::vector<CPoint> out;
    out.reserve(loop.size() * 2);
    for (std::size_t i = 0; i < loop.size(); ++i) {
        // The index wraps because the loop is closed: the last point is cut against the first. An
        // edge from (0, 0) to (4, 0) becomes (1, 0) and (3, 0), and the old corners are dropped.
        const CPoint p = loop[i], q = loop[(i + 1) % loop.size()];
        out.push_back({0.75 * p.m_dX + 0.25 * q.m_dX, 0.75 * p.m_dY + 0.25 * q.m_dY});
        out.push_back({0.25 * p.m_dX + 0.75 * q.m_dX, 0.25 * p.m_dY + 0.75 * q.m_dY});
    }
    return out;
}

}  // namespace

// Collects the boundary sides, links them into loops, reduces each loop to its corners and emits
// it as a contour. Ink loops run clockwise on screen and the loops around holes run the other way.
// A map without ink gives an empty path.
CPath PixelMapPath(const char* const* ppRows, int nRows, bool bSmooth)
{
    // The first row sets the width for all rows, so there must be at least one row and none may be
    // shorter.
    const int nWidth = static_cast<int>(std::strlen(ppRows[0]));
    auto filled = [&](int x, int y) {
        // Cells outside the map count as blank, which gives ink at the border its outer sides. The
        // bounds are tested before the character is read.
        return x >= 0 && y >= 0 && x < nWidth && y < nRows && ppRows[y][x] == '#';
    };
    // Pixel sides with the ink on their right, keyed by their start corner.
    struct CSide {
        int m_nX0, m_nY0, m_nX1, m_nY1;
        bool m_bUsed;
    };
    std::vector<CSide> sides;
    for (int y = 0; y < nRows; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            if (!filled(x, y))
                continue;
            // A lone pixel at (0, 0) gives (0,0)-(1,0)-(1,1)-(0,1) and back. A side shared by two
            // ink pixels is never added, so touching pixels merge.
            if (!filled(x, y - 1))
                sides.push_back({x, y, x + 1, y, false});
            if (!filled(x + 1, y))
                sides.push_back({x + 1, y, x + 1, y + 1, false});
            if (!filled(x, y + 1))
                sides.push_back({x + 1, y + 1, x, y + 1, false});
            if (!filled(x - 1, y))
                sides.push_back({x, y + 1, x, y, false});
        }
    }
    CPath path;
    // The vector no longer grows from here on, so pointers to its sides stay valid while loops are
    // traced.
    for (CSide& first : sides) {
        if (first.m_bUsed)
            continue;
        std::vector<CPoint> loop;
        CSide* pSide = &first;
        // The chain ends when no unused side leaves the corner reached, so there is no test for
        // the starting corner. Marking sides as used keeps each one in a single loop.
        while (pSide && !pSide->m_bUsed) {
            pSide->m_bUsed = true;
            const int nDX = pSide->m_nX1 - pSide->m_nX0, nDY = pSide->m_nY1 - pSide->m_nY0;
            // Only the start corner is stored, since the end is the next side's start.
            loop.push_back({static_cast<double>(pSide->m_nX0), static_cast<double>(pSide->m_nY0)});
            // Where two sides leave a corner (pixels touching diagonally), turn right, which
            // keeps such pixels in separate loops.
            CSide* pNext = nullptr;
            for (CSide& side : sides) {
                if (side.m_bUsed || side.m_nX0 != pSide->m_nX1 || side.m_nY0 != pSide->m_nY1)
                    continue;
                const int nEX = side.m_nX1 - side.m_nX0, nEY = side.m_nY1 - side.m_nY0;
                // With y down, a positive cross product is a right turn: heading (1, 0) and then
                // (0, 1) gives 1.
                const bool bRight = nDX * nEY - nDY * nEX > 0;
                if (!pNext || bRight)
                    pNext = &side;
            }
            pSide = pNext;
        }
        // Keep only the corners, so that straight runs stay straight when smoothed.
        std::vector<CPoint> corners;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const CPoint a = loop[(i + loop.size() - 1) % loop.size()], b = loop[i],
                         c = loop[(i + 1) % loop.size()];
            // Equal products mean a, b and c lie on one line: (0,0), (1,0), (2,0) gives 0 = 0 and
            // b is dropped. The exact comparison holds because the coordinates are small whole
            // numbers.
            if ((b.m_dX - a.m_dX) * (c.m_dY - b.m_dY) != (b.m_dY - a.m_dY) * (c.m_dX - b.m_dX))
                corners.push_back(b);
        }
        // Each pass doubles the points, so a loop ends up with four times its corners.
        if (bSmooth)
            corners = CutCorners(CutCorners(corners));
        // Index 0 exists, as a closed loop of grid sides has at least four corners.
        path.MoveTo(corners[0].m_dX, corners[0].m_dY);
        for (std::size_t i = 1; i < corners.size(); ++i)
            path.LineTo(corners[i].m_dX, corners[i].m_dY);
        path.Close();
    }
    return path;
}

// The same glyphs as outlines for the larger scales, in the same cell.
CPath GlyphOutline(int nRank)
{
    CPath path;
    switch (nRank) {
    case 1:
        path.Polygon({{2.4, 0}, {4.6, 0}, {7, 10}, {5, 10}, {3.5, 3.2}, {2, 10}, {0, 10}});
        path.Rect(1.8, 6, 3.4, 2);
        break;
    case 2:
        path.ArcBand(3.5, 3.2, 2.5, 2.2, kPi, 2.2 * kPi, 2);
        // Sits on the end of the arc above, 3.5 + 2.5 cos(0.2 pi) = 5.52 across and 4.49 down, and
        // rounds its butt end where the diagonal joins.
        path.Ellipse(5.52, 4.49, 1, 1);
        path.Polygon({{4.8, 3.8}, {6.3, 5.2}, {2.6, 8.6}, {0.2, 8.6}});
        path.Rect(0, 8, 7, 2);
        break;
    case 3:
        // Angles run past 2 pi so that the end stays greater than the start. This band ends at the
        // bottom of its ellipse, y = 4.2, and the next starts at y = 5; being 2 wide, they overlap
        // there.
        path.ArcBand(3.4, 2.6, 2.4, 1.6, 0.95 * kPi, 2.5 * kPi, 2);
        path.ArcBand(3.4, 7.0, 2.6, 2.0, 1.5 * kPi, 3.05 * kPi, 2);
        break;
    case 4:
        path.Rect(4, 0, 2, 10);
        path.Polygon({{4, 0}, {6, 0}, {2.2, 6}, {0, 6}});
        path.Rect(0, 6, 7, 2);
        break;
    case 5:
        path.Rect(1, 0, 6, 2);
        path.Rect(1, 0, 2, 5);
        path.ArcBand(3.5, 6.6, 2.5, 2.4, 1.2 * kPi, 2.85 * kPi, 2);
        break;
    case 6:
        path.ArcBand(3.5, 6.6, 2.5, 2.4, 0, 2 * kPi, 2);
        // The tail's arc and the ring's both reach x = 1 at their leftmost, so their outer edges
        // meet at x = 0.
        path.ArcBand(4.5, 6.0, 3.5, 5.0, 0.95 * kPi, 1.55 * kPi, 2);
        break;
    case 7:
        path.Rect(0, 0, 7, 2);
        path.Polygon({{5, 2}, {7, 2}, {3.6, 10}, {1.6, 10}});
        break;
    case 8:
        path.ArcBand(3.5, 2.6, 2.2, 1.6, 0, 2 * kPi, 2);
        path.ArcBand(3.5, 7.1, 2.5, 1.9, 0, 2 * kPi, 2);
        break;
    case 9:
        path.ArcBand(3.5, 3.4, 2.5, 2.4, 0, 2 * kPi, 2);
        // The nine is the six turned by half about (3.5, 5): centre (4.5, 6) becomes (2.5, 4), and
        // the angles grow by pi.
        path.ArcBand(2.5, 4.0, 3.5, 5.0, 1.95 * kPi, 2.55 * kPi, 2);
        break;
    case 10:
        path.Rect(0.2, 0, 2, 10);
        path.ArcBand(6.2, 5, 1.8, 4, 0, 2 * kPi, 2);
        break;
    case 11:
        path.Rect(2, 0, 5, 2);
        path.Rect(4, 0, 2, 7);
        // The hook starts at angle 0, the point (5, 7), which is the middle of the stem's lower
        // end.
        path.ArcBand(3, 7, 2, 2, 0, 0.95 * kPi, 2);
        break;
    case 12:
        path.ArcBand(3.5, 4.6, 2.5, 3.6, 0, 2 * kPi, 2);
        path.Polygon({{3.3, 7.4}, {4.7, 6.0}, {7, 8.4}, {7, 10}, {6.2, 10}});
        break;
    // Serves the king, 13, and any rank without a case of its own.
    default:
        path.Rect(0, 0, 2, 10);
        path.Polygon({{2, 4.4}, {4.7, 0}, {7, 0}, {2, 7.6}});
        path.Polygon({{2.9, 5.6}, {4.3, 4.1}, {7, 10}, {4.7, 10}});
        break;
    }
    return path;
}

CPath IndexSuit(ESuit eSuit, bool bSmooth)
{
    // Pixel maps for 1x, where the spade in particular needs its stem set by hand.
    static const char* const kMaps[4][8] = {
        {"..###..", "..###..", "..###..", "#######", "#######", "#######", "...#...", "..###.."},
        {"...#...", "..###..", ".#####.", "#######", "#######", ".#####.", "..###..", "...#..."},
        {".##.##.", "###.###", "#######", "#######", ".#####.", ".#####.", "..###..", "...#..."},
        {"...#...", "..###..", ".#####.", "#######", "#######", "##.#.##", "...#...", "..###.."},
    };
    // The outline is centred at (3.5, 4) and sized 7 x 8 to fill the same cell as the maps.
    if (bSmooth)
        return PlacedSuit(eSuit, 3.5, 4, 7, 8, false);
    // Suits count from 1 and the maps from 0, so clubs use the first. The maps must stay in the
    // enum's order.
    return PixelMapPath(kMaps[static_cast<int>(eSuit) - 1], 8, false);
}

CPath RankGlyph(int nRank, bool bSmooth)
{
    // For the pixel form nRank must be 1 to 13: entry 0 holds only null rows, which PixelMapPath
    // would pass to strlen.
    return bSmooth ? GlyphOutline(nRank) : PixelMapPath(kGlyphs[nRank], 10, false);
}

}  // namespace cardart
