// Path building, flattening and scanline filling for the card art.
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cardart {

namespace {

// Sub-scanlines per pixel row on smooth canvases; across a row coverage is exact.
constexpr int kSubRows = 8;

// Two segments per unit of length, rounded up and held to 2 to 96: a length of 10.2 gives 21, a
// length of 0 still gives 2, and 60 is cut from 120 to 96. The curve builders pass the length of
// their control polygon, which is never shorter than the curve. Lengths are in path units, before
// Fill applies the canvas scale.
int SegmentsFor(double dLength) {
    return std::clamp(static_cast<int>(std::ceil(dLength * 2.0)), 2, 96);
}

double Distance(CPoint a, CPoint b) { return std::hypot(b.m_dX - a.m_dX, b.m_dY - a.m_dY); }

// Shoelace sum over the closed contour; the modulo joins the last point to the first. With y
// pointing down, a positive result means clockwise on screen: (0,0), (2,0), (2,1), (0,1) gives +2.
// Close needs just the sign.
double SignedArea(const std::vector<CPoint>& contour) {
    double dSum = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const CPoint& p = contour[i];
        const CPoint& q = contour[(i + 1) % contour.size()];
        dSum += p.m_dX * q.m_dY - q.m_dX * p.m_dY;
    }
    return dSum / 2;
}

// One non-horizontal side of a contour in pixel units, stored top end first so that Fill finds its
// x at any height from the slope. The winding keeps the direction that this ordering loses: 1 if
// the side ran down, -1 if it ran up.
struct CEdge {
    double m_dX0, m_dY0, m_dY1, m_dSlope;  // top end, bottom y, dx/dy
    int m_nWinding;
};

// Sorted by x alone. Crossings at the same x may come in either order, because the span between
// them has no width.
struct CCrossing {
    double m_dX;
    int m_nWinding;
    bool operator<(const CCrossing& other) const { return m_dX < other.m_dX; }
};

// Blends the three colour bytes one by one and forces the top byte to 0xFF, so the result is
// opaque whatever the inputs held. The added 0.5 rounds to nearest: 0 towards 255 at 0.5 gives
// 128.
std::uint32_t Mix(std::uint32_t nDst, std::uint32_t nSrc, float fAlpha) {
    std::uint32_t nOut = 0xFF000000u;
    for (int nShift = 0; nShift < 24; nShift += 8) {
        const float fD = static_cast<float>((nDst >> nShift) & 0xFF);
        const float fS = static_cast<float>((nSrc >> nShift) & 0xFF);
        const auto nC = static_cast<std::uint32_t>(fD + (fS - fD) * fAlpha + 0.5f);
        nOut |= std::min<std::uint32_t>(nC, 255) << nShift;
    }
    return nOut;
}

}  // namespace

// The product applies the right operand first, then this one: x' = A*x + C*y + E and y' = B*x +
// D*y + F, with the inner offset carried through the outer matrix. Swapping the operands would
// scale or turn the translation as well.
CXform CXform::operator*(const CXform& in) const {
    return {m_dA * in.m_dA + m_dC * in.m_dB,        m_dB * in.m_dA + m_dD * in.m_dB,
            m_dA * in.m_dC + m_dC * in.m_dD,        m_dB * in.m_dC + m_dD * in.m_dD,
            m_dA * in.m_dE + m_dC * in.m_dF + m_dE, m_dB * in.m_dE + m_dD * in.m_dF + m_dF};
}

// Takes (1, 0) to (cos, sin), so with y pointing down a positive angle turns clockwise on screen.
CXform CXform::Rotate(double dRadians) {
    const double dC = std::cos(dRadians), dS = std::sin(dRadians);
    return {dC, dS, -dS, dC, 0, 0};
}

// Starts a contour on demand, so a point added after Close opens a new contour instead of
// extending the finished one. The returned reference lasts only until m_contours grows again.
std::vector<CPoint>& CPath::Current() {
    if (!m_bOpen) {
        m_contours.emplace_back();
        m_bOpen = true;
    }
    return m_contours.back();
}

CPath& CPath::MoveTo(double dX, double dY) {
    if (m_bOpen) Close();
    Current().push_back({dX, dY});
    return *this;
}

CPath& CPath::LineTo(double dX, double dY) {
    Current().push_back({dX, dY});
    return *this;
}

// Needs an open contour with at least one point, which serves as the start of the curve. Only the
// points after it are added.
CPath& CPath::QuadTo(double dCX, double dCY, double dX, double dY) {
    auto& contour = Current();
    // A copy, because the push_back calls below may move the contour's storage.
    const CPoint p0 = contour.back();
    const int nSeg = SegmentsFor(Distance(p0, {dCX, dCY}) + Distance({dCX, dCY}, {dX, dY}));
    for (int i = 1; i <= nSeg; ++i) {
        // At i == nSeg, t is exactly 1 and u exactly 0, so the curve ends on the given point
        // without rounding. Close relies on this to recognise a contour that returns to its start.
        const double t = static_cast<double>(i) / nSeg, u = 1 - t;
        contour.push_back({u * u * p0.m_dX + 2 * u * t * dCX + t * t * dX,
                           u * u * p0.m_dY + 2 * u * t * dCY + t * t * dY});
    }
    return *this;
}

CPath& CPath::CubicTo(double dC1X, double dC1Y, double dC2X, double dC2Y, double dX,
                      double dY) {
    auto& contour = Current();
    const CPoint p0 = contour.back();
    const int nSeg = SegmentsFor(Distance(p0, {dC1X, dC1Y}) + Distance({dC1X, dC1Y}, {dC2X, dC2Y}) +
                                 Distance({dC2X, dC2Y}, {dX, dY}));
    for (int i = 1; i <= nSeg; ++i) {
        const double t = static_cast<double>(i) / nSeg, u = 1 - t;
        const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        contour.push_back({w0 * p0.m_dX + w1 * dC1X + w2 * dC2X + w3 * dX,
                           w0 * p0.m_dY + w1 * dC1Y + w2 * dC2Y + w3 * dY});
    }
    return *this;
}

// Angles are in radians, and dA1 may be below dA0 to run the arc backwards. The start point is
// added too, so the arc joins whatever came before by a straight side, and it can also begin a
// contour.
CPath& CPath::ArcTo(double dCX, double dCY, double dRX, double dRY, double dA0, double dA1) {
    auto& contour = Current();
    const int nSeg = SegmentsFor(std::abs(dA1 - dA0) * std::max(dRX, dRY));
    for (int i = 0; i <= nSeg; ++i) {
        const double dA = dA0 + (dA1 - dA0) * i / nSeg;
        contour.push_back({dCX + dRX * std::cos(dA), dCY + dRY * std::sin(dA)});
    }
    return *this;
}

// Ends the open contour and normalises it; with none open it does nothing, so calling it twice is
// harmless. The closing side is implied, as the readers of m_contours wrap from the last point to
// the first.
CPath& CPath::Close() {
    if (!m_bOpen) return *this;
    m_bOpen = false;
    auto& contour = m_contours.back();
    if (contour.size() > 1 && contour.front().m_dX == contour.back().m_dX &&
        contour.front().m_dY == contour.back().m_dY)
        contour.pop_back();
    // Fewer than three points enclose no area, so the contour is dropped altogether.
    if (contour.size() < 3) {
        m_contours.pop_back();
        return *this;
    }
    // One winding for every contour, so that shapes in one path unite under the non-zero rule.
    if (SignedArea(contour) < 0) std::reverse(contour.begin(), contour.end());
    return *this;
}

CPath& CPath::Rect(double dX, double dY, double dW, double dH) {
    MoveTo(dX, dY).LineTo(dX + dW, dY).LineTo(dX + dW, dY + dH).LineTo(dX, dY + dH);
    return Close();
}

// Four quarter arcs in clockwise order, each starting where the straight side before it ends;
// ArcTo's joining line draws those sides. The radius should not exceed half the shorter side, or
// the arcs would overlap.
CPath& CPath::RoundRect(double dX, double dY, double dW, double dH, double dR) {
    constexpr double kPi = std::numbers::pi;
    MoveTo(dX + dR, dY);
    ArcTo(dX + dW - dR, dY + dR, dR, dR, -kPi / 2, 0);
    ArcTo(dX + dW - dR, dY + dH - dR, dR, dR, 0, kPi / 2);
    ArcTo(dX + dR, dY + dH - dR, dR, dR, kPi / 2, kPi);
    ArcTo(dX + dR, dY + dR, dR, dR, kPi, 1.5 * kPi);
    return Close();
}

CPath& CPath::Ellipse(double dCX, double dCY, double dRX, double dRY) {
    if (m_bOpen) Close();
    // At least eight sides, so that a tiny circle such as a join in Polyline does not shrink to a
    // triangle. The loop stops before the full turn, which would repeat the first point.
    const int nSeg = std::max(8, SegmentsFor(2 * std::numbers::pi * std::max(dRX, dRY)));
    auto& contour = Current();
    for (int i = 0; i < nSeg; ++i) {
        const double dA = 2 * std::numbers::pi * i / nSeg;
        contour.push_back({dCX + dRX * std::cos(dA), dCY + dRY * std::sin(dA)});
    }
    return Close();
}

CPath& CPath::Polygon(std::initializer_list<CPoint> points) {
    if (m_bOpen) Close();
    auto& contour = Current();
    contour.assign(points.begin(), points.end());
    return Close();
}

// Each segment becomes its own rectangle and each inner point a disc; they overlap and unite under
// the non-zero rule. A segment of no length adds no rectangle, as it has no direction to take a
// normal from.
CPath& CPath::Polyline(std::initializer_list<CPoint> points, double dWidth) {
    const double dHalf = dWidth / 2;
    const CPoint* pPrev = nullptr;
    for (const CPoint& p : points) {
        if (pPrev) {
            const double dLen = Distance(*pPrev, p);
            if (dLen > 0) {
                // The unit normal times half the width. From (0,0) to (10,0) at width 2 it is
                // (0,-1), so the rectangle spans y from -1 to 1.
                const double dNX = (p.m_dY - pPrev->m_dY) / dLen * dHalf;
                const double dNY = -(p.m_dX - pPrev->m_dX) / dLen * dHalf;
                Polygon({{pPrev->m_dX + dNX, pPrev->m_dY + dNY},
                         {p.m_dX + dNX, p.m_dY + dNY},
                         {p.m_dX - dNX, p.m_dY - dNY},
                         {pPrev->m_dX - dNX, pPrev->m_dY - dNY}});
            }
            // Round joins only between segments, so that the ends stay square.
            if (&p != points.end() - 1) Ellipse(p.m_dX, p.m_dY, dHalf, dHalf);
        }
        pPrev = &p;
    }
    return *this;
}

// Runs along the outer edge and back along the inner one as a single contour. Over a full turn the
// two edges wind in opposite directions and cancel in the middle, which leaves the hole open.
// Radii are those of the centre line: 2.5 at width 2 gives 3.5 outside and 1.5 inside.
CPath& CPath::ArcBand(double dCX, double dCY, double dRX, double dRY, double dA0, double dA1,
                      double dWidth) {
    if (m_bOpen) Close();
    const double dHalf = dWidth / 2;
    MoveTo(dCX + (dRX + dHalf) * std::cos(dA0), dCY + (dRY + dHalf) * std::sin(dA0));
    ArcTo(dCX, dCY, dRX + dHalf, dRY + dHalf, dA0, dA1);
    ArcTo(dCX, dCY, dRX - dHalf, dRY - dHalf, dA1, dA0);
    return Close();
}

// Adds a stroke centred on the contours of shape, half its width to either side. The shape must be
// another path, since each Polygon call adds to m_contours while the loop reads shape.m_contours.
CPath& CPath::Outline(const CPath& shape, double dWidth) {
    if (m_bOpen) Close();
    const double dHalf = dWidth / 2;
    for (const auto& contour : shape.m_contours) {
        const std::size_t nCount = contour.size();
        std::vector<CPoint> normals(nCount);
        for (std::size_t i = 0; i < nCount; ++i) {
            const CPoint p = contour[i], q = contour[(i + 1) % nCount];
            // The lower bound avoids a division by zero for repeated points; their normal comes
            // out as zero and their polygons add no area.
            const double dLen = std::max(Distance(p, q), 1e-12);
            normals[i] = {(q.m_dY - p.m_dY) / dLen * dHalf, -(q.m_dX - p.m_dX) / dLen * dHalf};
        }
        for (std::size_t i = 0; i < nCount; ++i) {
            const CPoint p = contour[i], q = contour[(i + 1) % nCount], n = normals[i];
            // The normal of the side that arrives at p, while n belongs to the side that leaves
            // it. Adding nCount before the subtraction keeps the unsigned index from wrapping at i
            // == 0.
            const CPoint m = normals[(i + nCount - 1) % nCount];
            Polygon({{p.m_dX + n.m_dX, p.m_dY + n.m_dY}, {q.m_dX + n.m_dX, q.m_dY + n.m_dY},
                     {q.m_dX - n.m_dX, q.m_dY - n.m_dY}, {p.m_dX - n.m_dX, p.m_dY - n.m_dY}});
            // The parallelogram on both normals closes the wedge left between two segments.
            Polygon({{p.m_dX + m.m_dX, p.m_dY + m.m_dY}, {p.m_dX + n.m_dX, p.m_dY + n.m_dY},
                     {p.m_dX - m.m_dX, p.m_dY - m.m_dY}, {p.m_dX - n.m_dX, p.m_dY - n.m_dY}});
        }
    }
    return *this;
}

// The other path must be a different object, because vector insert may not take its range from the
// vector it changes.
CPath& CPath::Append(const CPath& other) {
    if (m_bOpen) Close();
    m_contours.insert(m_contours.end(), other.m_contours.begin(), other.m_contours.end());
    return *this;
}

// Points are moved but contours are not normalised again, so turns and positive scales keep the
// direction that Close gave them.
CPath CPath::Transformed(const CXform& xform) const {
    CPath out;
    out.m_contours = m_contours;
    for (auto& contour : out.m_contours)
        for (auto& p : contour) p = xform.Apply(p);
    return out;
}

// Coverage has one entry more than the row has pixels and must be all zero between rows; BlendRow
// restores that after use.
CCanvas::CCanvas(int nWidth, int nHeight, double dScale, bool bSmooth, std::uint32_t nBackground)
    : m_nWidth(nWidth),
      m_nHeight(nHeight),
      m_dScale(dScale),
      m_bSmooth(bSmooth),
      m_pixels(static_cast<std::size_t>(nWidth) * nHeight, nBackground),
      m_coverage(static_cast<std::size_t>(nWidth) + 1, 0.0f) {}

// Adds the share of each pixel that the span covers, times the weight of one sub-scanline. With
// weight 1, a span from 1.25 to 3.5 adds 0.75 to pixel 1, 1 to pixel 2 and 0.5 to pixel 3.
// Clipping comes first, so the indices stay within the buffer.
void CCanvas::AddSpan(double dX0, double dX1, float fWeight) {
    dX0 = std::max(dX0, 0.0);
    dX1 = std::min(dX1, static_cast<double>(m_nWidth));
    if (dX1 <= dX0) return;
    const int n0 = static_cast<int>(dX0), n1 = static_cast<int>(dX1);
    if (n0 == n1) {
        m_coverage[n0] += static_cast<float>(dX1 - dX0) * fWeight;
        return;
    }
    m_coverage[n0] += static_cast<float>(n0 + 1 - dX0) * fWeight;
    for (int i = n0 + 1; i < n1; ++i) m_coverage[i] += fWeight;
    m_coverage[n1] += static_cast<float>(dX1 - n1) * fWeight;  // n1 may be m_nWidth: spare slot
}

// Turns the gathered coverage into colour and clears it for the next row. The two thresholds
// absorb float rounding: near-full cover writes the colour unchanged and near-zero cover leaves
// the pixel alone.
void CCanvas::BlendRow(int nY, int nX0, int nX1, std::uint32_t nColour) {
    std::uint32_t* pRow = &m_pixels[static_cast<std::size_t>(nY) * m_nWidth];
    for (int x = nX0; x < nX1; ++x) {
        const float fCover = m_coverage[x];
        m_coverage[x] = 0;
        if (fCover >= 0.998f)
            pRow[x] = nColour;
        else if (fCover > 0.002f)
            pRow[x] = Mix(pRow[x], nColour, fCover);
    }
    m_coverage[m_nWidth] = 0;
}

// Scanline fill: contour sides become edges sorted by top, the edges crossing each sample line are
// kept in a running list, and the spans between their sorted crossings feed m_coverage, which
// BlendRow paints a row at a time. Every contour is treated as closed.
void CCanvas::Fill(const CPath& path, std::uint32_t nColour, EFillRule eRule) {
    std::vector<CEdge> edges;
    double dMinX = 1e30, dMaxX = -1e30, dMinY = 1e30, dMaxY = -1e30;
    for (const auto& contour : path.Contours()) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            CPoint p = contour[i], q = contour[(i + 1) % contour.size()];
            p = {p.m_dX * m_dScale, p.m_dY * m_dScale};
            q = {q.m_dX * m_dScale, q.m_dY * m_dScale};
            dMinX = std::min(dMinX, p.m_dX);
            dMaxX = std::max(dMaxX, p.m_dX);
            dMinY = std::min(dMinY, p.m_dY);
            dMaxY = std::max(dMaxY, p.m_dY);
            // Horizontal sides never cross a sample line and would divide by zero in the slope.
            // They still count towards the bounds above.
            if (p.m_dY == q.m_dY) continue;
            int nWinding = 1;
            if (p.m_dY > q.m_dY) {
                std::swap(p, q);
                nWinding = -1;
            }
            edges.push_back({p.m_dX, p.m_dY, q.m_dY, (q.m_dX - p.m_dX) / (q.m_dY - p.m_dY),
                             nWinding});
        }
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(),
              [](const CEdge& a, const CEdge& b) { return a.m_dY0 < b.m_dY0; });

    const int nRow0 = std::max(0, static_cast<int>(std::floor(dMinY)));
    const int nRow1 = std::min(m_nHeight, static_cast<int>(std::ceil(dMaxY)));
    const int nCol0 = std::max(0, static_cast<int>(std::floor(dMinX)));
    // The extra column takes in the pixel AddSpan touches when a span ends on a whole number, so
    // that its coverage is cleared too.
    const int nCol1 = std::min(m_nWidth, static_cast<int>(std::ceil(dMaxX)) + 1);
    const int nSub = m_bSmooth ? kSubRows : 1;
    const float fWeight = 1.0f / static_cast<float>(nSub);

    std::vector<const CEdge*> active;
    std::vector<CCrossing> crossings;
    std::size_t nNext = 0;
    for (int nRow = nRow0; nRow < nRow1; ++nRow) {
        for (int k = 0; k < nSub; ++k) {
            // Samples sit at the middle of each slice: row + 0.5 with one sample, row + 0.0625,
            // 0.1875 and so on with eight.
            const double dY = nRow + (k + 0.5) / nSub;
            while (nNext < edges.size() && edges[nNext].m_dY0 <= dY) active.push_back(&edges[nNext++]);
            // An edge counts from its top up to but not including its bottom, so a vertex shared
            // by two sides going the same way is crossed once, not twice.
            std::erase_if(active, [dY](const CEdge* e) { return e->m_dY1 <= dY; });
            crossings.clear();
            for (const CEdge* e : active)
                if (e->m_dY0 <= dY) crossings.push_back({e->m_dX0 + (dY - e->m_dY0) * e->m_dSlope, e->m_nWinding});
            std::sort(crossings.begin(), crossings.end());
            int nWinding = 0;
            // The winding after crossing i holds up to crossing i + 1. The last crossing opens no
            // span, as closed contours bring the winding back to zero there.
            for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
                nWinding += crossings[i].m_nWinding;
                const bool bInside = eRule == EFillRule::NonZero ? nWinding != 0 : (nWinding & 1) != 0;
                if (!bInside) continue;
                const double dX0 = crossings[i].m_dX, dX1 = crossings[i + 1].m_dX;
                if (m_bSmooth) {
                    AddSpan(dX0, dX1, fWeight);
                } else {
                    // A pixel belongs to the span when its centre does.
                    const int n0 = std::max(0, static_cast<int>(std::ceil(dX0 - 0.5)));
                    // Both ends round alike, so spans that meet share no pixel: 1.5 to 3.2 gives
                    // pixels 1 and 2. Assigning 1 rather than adding keeps the result to unmixed
                    // colours.
                    const int n1 = std::min(m_nWidth, static_cast<int>(std::ceil(dX1 - 0.5)));
                    for (int x = n0; x < n1; ++x) m_coverage[x] = 1;
                }
            }
        }
        BlendRow(nRow, nCol0, nCol1, nColour);
    }
}

void CCanvas::MirrorHalfTurn(double dDirX, double dDirY) {
    // Pixel centres are (x + 0.5, y + 0.5); the partner of pixel (x, y) is (W-1-x, H-1-y).
    const double dCX = m_nWidth / 2.0, dCY = m_nHeight / 2.0;
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            const double dSide = (x + 0.5 - dCX) * dDirY - (y + 0.5 - dCY) * dDirX;
            // Pixels on the line itself split by column, so each pair has one near pixel.
            const bool bFar = dSide < 0 || (dSide == 0 && x + 0.5 > dCX);
            // Copying in place works because the partner of a far pixel off the line is near and
            // is never overwritten. With direction (1, 0) on a 4 by 4 canvas, pixel (0, 3) takes
            // the colour of (3, 0).
            if (bFar) SetPixel(x, y, Pixel(m_nWidth - 1 - x, m_nHeight - 1 - y));
        }
    }
}

// Hands the pixels over without copying. The canvas keeps its size but no longer has a buffer, so
// nothing may be drawn on it afterwards.
void CCanvas::MoveTo(CArtImage& image) {
    image.m_nWidth = m_nWidth;
    image.m_nHeight = m_nHeight;
    image.m_pixels = std::move(m_pixels);
    m_pixels.clear();
}

}  // namespace cardart
