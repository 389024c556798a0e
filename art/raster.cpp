// Path building, flattening and scanline filling for the card art.
#include "raster.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>

namespace cardart {

namespace {

// A segment per two thirds of a unit of curve: a small fraction of a pixel off the curve at 3x.
int SegmentsFor(double dLength)
{
    return std::clamp(static_cast<int>(std::ceil(dLength * 1.5)), 2, 96);
}

double Distance(CPoint a, CPoint b)
{
    return std::hypot(b.m_dX - a.m_dX, b.m_dY - a.m_dY);
}

double SignedArea(const std::vector<CPoint>& contour)
{
    double dSum = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const CPoint& p = contour[i];
        const CPoint& q = contour[(i + 1) % contour.size()];
        dSum += p.m_dX * q.m_dY - q.m_dX * p.m_dY;
    }
    return dSum / 2;
}

// nSrc over nDst with nAlpha / 256 of it, for the smooth canvases.
std::uint32_t Blend(std::uint32_t nDst, std::uint32_t nSrc, std::uint32_t nAlpha)
{
    const std::uint32_t nKeep = 256 - nAlpha;
    const std::uint32_t nRB =
        (((nDst & 0xFF00FFu) * nKeep + (nSrc & 0xFF00FFu) * nAlpha + 0x800080u) >> 8) & 0xFF00FFu;
    const std::uint32_t nG =
        (((nDst & 0xFF00u) * nKeep + (nSrc & 0xFF00u) * nAlpha + 0x8000u) >> 8) & 0xFF00u;
    return 0xFF000000u | nRB | nG;
}

// Paints one pixel covered to fCover (0 to 1) by nColour.
void Paint(std::uint32_t& nPixel, std::uint32_t nColour, float fCover)
{
    if (fCover >= 0.998f)
        nPixel = nColour;
    else if (fCover > 0.002f)
        nPixel = Blend(nPixel, nColour, static_cast<std::uint32_t>(fCover * 256 + 0.5f));
}

}  // namespace

CXform CXform::operator*(const CXform& in) const
{
    return {m_dA * in.m_dA + m_dC * in.m_dB,        m_dB * in.m_dA + m_dD * in.m_dB,
            m_dA * in.m_dC + m_dC * in.m_dD,        m_dB * in.m_dC + m_dD * in.m_dD,
            m_dA * in.m_dE + m_dC * in.m_dF + m_dE, m_dB * in.m_dE + m_dD * in.m_dF + m_dF};
}

CXform CXform::Rotate(double dRadians)
{
    const double dC = std::cos(dRadians), dS = std::sin(dRadians);
    return {dC, dS, -dS, dC, 0, 0};
}

std::vector<CPoint>& CPath::Current()
{
    if (!m_bOpen) {
        m_contours.emplace_back();
        m_bOpen = true;
    }
    return m_contours.back();
}

CPath& CPath::MoveTo(double dX, double dY)
{
    if (m_bOpen)
        Close();
    Current().push_back({dX, dY});
    return *this;
}

CPath& CPath::LineTo(double dX, double dY)
{
    Current().push_back({dX, dY});
    return *this;
}

CPath& CPath::QuadTo(double dCX, double dCY, double dX, double dY)
{
    auto& contour = Current();
    const CPoint p0 = contour.back();
    const int nSeg = SegmentsFor(Distance(p0, {dCX, dCY}) + Distance({dCX, dCY}, {dX, dY}));
    for (int i = 1; i <= nSeg; ++i) {
        const double t = static_cast<double>(i) / nSeg, u = 1 - t;
        contour.push_back({u * u * p0.m_dX + 2 * u * t * dCX + t * t * dX,
                           u * u * p0.m_dY + 2 * u * t * dCY + t * t * dY});
    }
    return *this;
}

CPath& CPath::CubicTo(double dC1X, double dC1Y, double dC2X, double dC2Y, double dX, double dY)
{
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

CPath& CPath::ArcTo(double dCX, double dCY, double dRX, double dRY, double dA0, double dA1)
{
    auto& contour = Current();
    const int nSeg = SegmentsFor(std::abs(dA1 - dA0) * std::max(dRX, dRY));
    for (int i = 0; i <= nSeg; ++i) {
        const double dA = dA0 + (dA1 - dA0) * i / nSeg;
        contour.push_back({dCX + dRX * std::cos(dA), dCY + dRY * std::sin(dA)});
    }
    return *this;
}

CPath& CPath::Close()
{
    if (!m_bOpen)
        return *this;
    m_bOpen = false;
    auto& contour = m_contours.back();
    if (contour.size() > 1 && contour.front().m_dX == contour.back().m_dX &&
        contour.front().m_dY == contour.back().m_dY)
        contour.pop_back();
    if (contour.size() < 3) {
        m_contours.pop_back();
        return *this;
    }
    // One winding for every contour, so that shapes in one path unite under the non-zero rule.
    if (SignedArea(contour) < 0)
        std::reverse(contour.begin(), contour.end());
    return *this;
}

CPath& CPath::Rect(double dX, double dY, double dW, double dH)
{
    MoveTo(dX, dY).LineTo(dX + dW, dY).LineTo(dX + dW, dY + dH).LineTo(dX, dY + dH);
    return Close();
}

CPath& CPath::RoundRect(double dX, double dY, double dW, double dH, double dR)
{
    constexpr double kPi = std::numbers::pi;
    MoveTo(dX + dR, dY);
    ArcTo(dX + dW - dR, dY + dR, dR, dR, -kPi / 2, 0);
    ArcTo(dX + dW - dR, dY + dH - dR, dR, dR, 0, kPi / 2);
    ArcTo(dX + dR, dY + dH - dR, dR, dR, kPi / 2, kPi);
    ArcTo(dX + dR, dY + dR, dR, dR, kPi, 1.5 * kPi);
    return Close();
}

CPath& CPath::Ellipse(double dCX, double dCY, double dRX, double dRY)
{
    if (m_bOpen)
        Close();
    const int nSeg = std::max(8, SegmentsFor(2 * std::numbers::pi * std::max(dRX, dRY)));
    // The back alone has hundreds of dots of one size: the unit circle of each segment count is
    // worked out once per thread.
    thread_local std::array<std::vector<CPoint>, 97> s_circles;
    std::vector<CPoint>& circle = s_circles[static_cast<std::size_t>(nSeg)];
    if (circle.empty()) {
        for (int i = 0; i < nSeg; ++i) {
            const double dA = 2 * std::numbers::pi * i / nSeg;
            circle.push_back({std::cos(dA), std::sin(dA)});
        }
    }
    auto& contour = Current();
    contour.reserve(static_cast<std::size_t>(nSeg));
    for (const CPoint& p : circle)
        contour.push_back({dCX + dRX * p.m_dX, dCY + dRY * p.m_dY});
    return Close();
}

CPath& CPath::Polygon(std::initializer_list<CPoint> points)
{
    if (m_bOpen)
        Close();
    auto& contour = Current();
    contour.assign(points.begin(), points.end());
    return Close();
}

CPath& CPath::Polyline(std::initializer_list<CPoint> points, double dWidth)
{
    const double dHalf = dWidth / 2;
    const CPoint* pPrev = nullptr;
    for (const CPoint& p : points) {
        if (pPrev) {
            const double dLen = Distance(*pPrev, p);
            if (dLen > 0) {
                const double dNX = (p.m_dY - pPrev->m_dY) / dLen * dHalf;
                const double dNY = -(p.m_dX - pPrev->m_dX) / dLen * dHalf;
                Polygon({{pPrev->m_dX + dNX, pPrev->m_dY + dNY},
                         {p.m_dX + dNX, p.m_dY + dNY},
                         {p.m_dX - dNX, p.m_dY - dNY},
                         {pPrev->m_dX - dNX, pPrev->m_dY - dNY}});
            }
            // Round joins only between segments, so that the ends stay square.
            if (&p != points.end() - 1)
                Ellipse(p.m_dX, p.m_dY, dHalf, dHalf);
        }
        pPrev = &p;
    }
    return *this;
}

CPath& CPath::ArcBand(double dCX, double dCY, double dRX, double dRY, double dA0, double dA1,
                      double dWidth)
{
    if (m_bOpen)
        Close();
    const double dHalf = dWidth / 2;
    MoveTo(dCX + (dRX + dHalf) * std::cos(dA0), dCY + (dRY + dHalf) * std::sin(dA0));
    ArcTo(dCX, dCY, dRX + dHalf, dRY + dHalf, dA0, dA1);
    ArcTo(dCX, dCY, dRX - dHalf, dRY - dHalf, dA1, dA0);
    return Close();
}

CPath& CPath::Outline(const CPath& shape, double dWidth)
{
    if (m_bOpen)
        Close();
    const double dHalf = dWidth / 2;
    for (const auto& contour : shape.m_contours) {
        const std::size_t nCount = contour.size();
        std::vector<CPoint> normals(nCount);
        for (std::size_t i = 0; i < nCount; ++i) {
            const CPoint p = contour[i], q = contour[(i + 1) % nCount];
            const double dLen = std::max(Distance(p, q), 1e-12);
            normals[i] = {(q.m_dY - p.m_dY) / dLen, -(q.m_dX - p.m_dX) / dLen};
        }
        // Offset each corner along the mean of its two normals, far enough to keep the band's
        // width (a mitre), but never more than twice the half width at sharp points.
        std::vector<CPoint> outer(nCount), inner(nCount);
        for (std::size_t i = 0; i < nCount; ++i) {
            const CPoint n0 = normals[(i + nCount - 1) % nCount], n1 = normals[i];
            CPoint m = {n0.m_dX + n1.m_dX, n0.m_dY + n1.m_dY};
            const double dLen = std::hypot(m.m_dX, m.m_dY);
            m = dLen > 1e-9 ? CPoint{m.m_dX / dLen, m.m_dY / dLen} : n1;
            const double dCos = std::max(m.m_dX * n1.m_dX + m.m_dY * n1.m_dY, 0.5);
            const double dReach = dHalf / dCos;
            outer[i] = {contour[i].m_dX + m.m_dX * dReach, contour[i].m_dY + m.m_dY * dReach};
            inner[i] = {contour[i].m_dX - m.m_dX * dReach, contour[i].m_dY - m.m_dY * dReach};
        }
        m_contours.push_back(std::move(outer));
        m_contours.push_back(std::move(inner));
    }
    return *this;
}

CPath& CPath::Append(const CPath& other)
{
    if (m_bOpen)
        Close();
    m_contours.insert(m_contours.end(), other.m_contours.begin(), other.m_contours.end());
    return *this;
}

CPath CPath::Transformed(const CXform& xform) const
{
    CPath out;
    out.m_contours = m_contours;
    for (auto& contour : out.m_contours)
        for (auto& p : contour)
            p = xform.Apply(p);
    return out;
}

CCanvas::CCanvas(int nWidth, int nHeight, double dScale, bool bSmooth, std::uint32_t nBackground)
    : m_nWidth(nWidth), m_nHeight(nHeight), m_dScale(dScale), m_bSmooth(bSmooth),
      m_nWords((nWidth + 2) / 64 + 1),
      m_pixels(static_cast<std::size_t>(nWidth) * nHeight, nBackground)
{
    if (!bSmooth) {
        m_runs.assign(static_cast<std::size_t>(nWidth) + 1, 0.0f);
        m_touched.assign(static_cast<std::size_t>(m_nWords), 0);
    }
}

void CCanvas::Fill(const CPath& path, std::uint32_t nColour, EFillRule eRule)
{
    if (m_bSmooth)
        FillArea(path, nColour, eRule);
    else
        FillCentres(path, nColour, eRule);
}

namespace {

// Sets bits [n0, n1] of a row's bit set.
inline void Touch(std::uint64_t* pBits, int n0, int n1)
{
    const int nWord0 = n0 >> 6, nWord1 = n1 >> 6;
    const std::uint64_t nFirst = ~0ull << (n0 & 63), nLast = ~0ull >> (63 - (n1 & 63));
    if (nWord0 == nWord1) {
        pBits[nWord0] |= nFirst & nLast;
        return;
    }
    pBits[nWord0] |= nFirst;
    for (int i = nWord0 + 1; i < nWord1; ++i)
        pBits[i] = ~0ull;
    pBits[nWord1] |= nLast;
}

// The first column from nFrom on whose bit in the row's nWords words is bSet; nWords * 64 if none.
int NextBit(const std::uint64_t* pBits, int nWords, int nFrom, bool bSet)
{
    int nWord = nFrom >> 6;
    if (nWord >= nWords)
        return nWords * 64;
    std::uint64_t nBits = (bSet ? pBits[nWord] : ~pBits[nWord]) & (~0ull << (nFrom & 63));
    while (!nBits) {
        if (++nWord >= nWords)
            return nWords * 64;
        nBits = bSet ? pBits[nWord] : ~pBits[nWord];
    }
    return nWord * 64 + std::countr_zero(nBits);
}

}  // namespace

// Smooth canvases: every edge adds the signed area it sweeps to the cells of the rows it crosses
// (the part of the cell to the right of the edge, and a whole cell's worth to the next cell),
// so that running sums along a row give each pixel the exact share of it that the path covers,
// weighted by winding. Edges go in independently, in any order, with no sorting.
void CCanvas::AddLine(CPoint p, CPoint q, double dDir, const CEdgeTag& tag)
{
    if (p.m_dY == q.m_dY)
        return;
    if (p.m_dY > q.m_dY) {
        std::swap(p, q);
        dDir = -dDir;
    }
    const double dSlope = (q.m_dX - p.m_dX) / (q.m_dY - p.m_dY);
    const double dTop = std::max(p.m_dY, 0.0),
                 dBottom = std::min(q.m_dY, static_cast<double>(m_nHeight));
    if (dTop >= dBottom)
        return;
    const std::size_t nStride = static_cast<std::size_t>(m_nWidth) + 1;
    // Beyond the sides only the winding matters, so x is held to the canvas.
    const bool bClamp = std::min(p.m_dX, q.m_dX) < 0 || std::max(p.m_dX, q.m_dX) > m_nWidth;
    const double dLimit = m_nWidth;
    // Held here, since the stores below could otherwise alias them.
    const int nWidth = m_nWidth, nWords = m_nWords;
    const std::uint32_t nEdge = tag.m_nEdge;
    float* const pAreas = m_pArea;
    std::uint64_t* const pBitSets = m_pAreaBits;
    std::uint32_t* const pOwners = m_pOwner;
    // The part of the edge in row nRow, from x dX0 to dX1, dD high (negative when it goes up).
    const auto addRow = [&](int nRow, double dX0, double dX1, double dD) {
        double dA = dX0 < dX1 ? dX0 : dX1, dB = dX0 < dX1 ? dX1 : dX0;
        if (bClamp) {
            dA = std::clamp(dA, 0.0, dLimit);
            dB = std::clamp(dB, 0.0, dLimit);
        }
        float* pArea = pAreas + static_cast<std::size_t>(nRow) * nStride;
        const int n0 = std::min(static_cast<int>(dA), nWidth - 1);
        const int nB = static_cast<int>(dB);
        const int n1 =
            std::max(n0, nB == dB ? nB - 1 : nB);  // the cell holding dB, or left of it on a border
        Touch(pBitSets + static_cast<std::size_t>(nRow) * nWords, n0, n1 + 1);
        // Edges next to each other on one contour meet at a corner, and a shape's two contours
        // under the even-odd rule wind against each other: neither can overlap. The common
        // cases come first: a fresh cell, or one that the edge before this one passed.
        std::uint32_t* pOwner = pOwners + static_cast<std::size_t>(nRow) * nStride;
        for (int n = n0; n <= n1; ++n) {
            const std::uint32_t nOwner = pOwner[n];
            pOwner[n] = nEdge;
            if (nOwner && nOwner + 1 != nEdge && nOwner != nEdge)
                NoteMeeting(nRow, nOwner, tag);
        }
        if (n1 == n0) {
            // Within one cell: what lies right of the edge's mean position.
            const double dCover = dD * (n0 + 1 - 0.5 * (dA + dB));
            pArea[n0] += static_cast<float>(dCover);
            pArea[n0 + 1] += static_cast<float>(dD - dCover);
            return;
        }
        // The share of cell n right of the edge is the rise over it of G, the integral of
        // the part of the height for which the edge lies left of x.
        const double dWidth = dB - dA, dHalfInverse = 0.5 / dWidth;
        const auto integral = [&](double x) {
            return x <= dB ? (x - dA) * (x - dA) * dHalfInverse : dWidth / 2 + (x - dB);
        };
        double dPrevious = 0,
               dBelow = 0;  // coverage of the cell before, G at the current cell's left
        for (int n = n0; n <= n1; ++n) {
            const double dAbove = integral(n + 1.0);
            const double dCover = dD * (dAbove - dBelow);
            pArea[n] += static_cast<float>(dCover - dPrevious);
            dPrevious = dCover;
            dBelow = dAbove;
        }
        pArea[n1 + 1] += static_cast<float>(dD - dPrevious);
    };
    const int nFirst = static_cast<int>(dTop);
    const int nLast = std::min(static_cast<int>(std::ceil(dBottom)), m_nHeight) - 1;
    const double dX0 = p.m_dX + (dTop - p.m_dY) * dSlope;
    if (nFirst == nLast) {
        addRow(nFirst, dX0, dX0 + (dBottom - dTop) * dSlope, (dBottom - dTop) * dDir);
        return;
    }
    // The first and last rows may be crossed in part; those between, from top to bottom.
    double dX = dX0 + (nFirst + 1 - dTop) * dSlope;
    addRow(nFirst, dX0, dX, (nFirst + 1 - dTop) * dDir);
    for (int nRow = nFirst + 1; nRow < nLast; ++nRow) {
        const double dNext = dX0 + (nRow + 1 - dTop) * dSlope;
        addRow(nRow, dX, dNext, dDir);
        dX = dNext;
    }
    addRow(nLast, dX, dX0 + (dBottom - dTop) * dSlope, (dBottom - nLast) * dDir);
}

// Marks row nRow for sampling when edge nOther and the edge of `tag` may overlap in one cell.
void CCanvas::NoteMeeting(int nRow, std::uint32_t nOther, const CEdgeTag& tag)
{
    const CEdgeTag other = TagOf(nOther);
    const std::uint32_t nApart =
        other.m_nPos > tag.m_nPos ? other.m_nPos - tag.m_nPos : tag.m_nPos - other.m_nPos;
    const bool bNeighbours =
        other.m_nContour == tag.m_nContour && (nApart == 1 || nApart + 1 == tag.m_nCount);
    if (other.m_nShape != tag.m_nShape || (other.m_nContour == tag.m_nContour && !bNeighbours))
        m_pShared[nRow] = 1;
}

CCanvas::CEdgeTag CCanvas::TagOf(std::uint32_t nEdge) const
{
    const auto it = std::upper_bound(m_contourStarts.begin(), m_contourStarts.end(), nEdge) - 1;
    const auto nContour = static_cast<std::uint32_t>(it - m_contourStarts.begin());
    return {nEdge, nContour, m_bPairs ? nContour / 2 : nContour, nEdge - *it, *(it + 1) - *it};
}

void CCanvas::FillArea(const CPath& path, std::uint32_t nColour, EFillRule eRule)
{
    // The sums and bits are shared by the smooth canvases of a thread, and every fill leaves
    // them zero, so that a canvas needs neither to allocate them nor to clear them.
    thread_local std::vector<float> s_area;
    thread_local std::vector<std::uint64_t> s_bits;
    const std::size_t nCells = (static_cast<std::size_t>(m_nWidth) + 1) * m_nHeight;
    if (s_area.size() < nCells)
        s_area.resize(nCells, 0.0f);
    if (s_bits.size() < static_cast<std::size_t>(m_nWords) * m_nHeight)
        s_bits.resize(static_cast<std::size_t>(m_nWords) * m_nHeight, 0);
    const bool bNonZero = eRule == EFillRule::NonZero;
    // Where shapes of one path overlap, or a contour crosses itself, the area sums count the
    // overlap twice: rows where edges of two shapes, or two edges of a contour that are not
    // neighbours, pass through one cell are drawn by sampling instead. A shape is a contour,
    // or under the even-odd rule a pair of them (see below).
    thread_local std::vector<std::uint32_t> s_owner;  // per cell, the last edge through it
    thread_local std::vector<std::uint8_t> s_shared;
    if (s_owner.size() < nCells)
        s_owner.resize(nCells, 0);
    if (s_shared.size() < static_cast<std::size_t>(m_nHeight))
        s_shared.resize(static_cast<std::size_t>(m_nHeight), 0);
    m_pArea = s_area.data();
    m_pAreaBits = s_bits.data();
    m_pOwner = s_owner.data();
    m_pShared = s_shared.data();
    m_lines.clear();
    m_contourStarts.clear();
    m_bPairs = !bNonZero;
    m_pFilling = &path;

    int nRow0 = m_nHeight, nRow1 = 0;
    // Under the even-odd rule the sign of a contour changes nothing; alternating them lets the
    // usual pairs (a ring's two sides, the two edges of a pen's band) cancel rather than add up
    // to two, which keeps the windings within a cell to two neighbouring values, as the
    // area sums need to be exact.
    double dSign = 1;
    std::uint32_t nContour = 0, nEdge = 0;
    m_contourStarts.push_back(1);
    for (const auto& contour : path.Contours())
        m_contourStarts.push_back(m_contourStarts.back() +
                                  static_cast<std::uint32_t>(contour.size()));
    for (const auto& contour : path.Contours()) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const CPoint p = contour[i], q = contour[i + 1 < contour.size() ? i + 1 : 0];
            const CPoint a = {p.m_dX * m_dScale, p.m_dY * m_dScale},
                         b = {q.m_dX * m_dScale, q.m_dY * m_dScale};
            AddLine(a, b, dSign,
                    {nEdge + static_cast<std::uint32_t>(i) + 1, nContour,
                     bNonZero ? nContour : nContour / 2, static_cast<std::uint32_t>(i),
                     static_cast<std::uint32_t>(contour.size())});
            nRow0 = std::min(nRow0,
                             static_cast<int>(std::max(0.0, std::floor(std::min(a.m_dY, b.m_dY)))));
            nRow1 = std::max(nRow1, static_cast<int>(std::min<double>(
                                        m_nHeight, std::ceil(std::max(a.m_dY, b.m_dY)))));
        }
        ++nContour;
        nEdge += static_cast<std::uint32_t>(contour.size());
        if (!bNonZero)
            dSign = -dSign;
    }
    const auto cover = [bNonZero](float fSum) {
        float fCover = std::abs(fSum);
        if (bNonZero)
            return std::min(fCover, 1.0f);
        fCover -= 2 * static_cast<float>(static_cast<int>(fCover / 2));
        return fCover > 1 ? 2 - fCover : fCover;
    };
    const std::size_t nStride = static_cast<std::size_t>(m_nWidth) + 1;
    for (int nRow = nRow0; nRow < nRow1; ++nRow) {
        std::uint64_t* pBits = m_pAreaBits + static_cast<std::size_t>(nRow) * m_nWords;
        float* pArea = m_pArea + static_cast<std::size_t>(nRow) * nStride;
        std::uint32_t* pOwner = m_pOwner + static_cast<std::size_t>(nRow) * nStride;
        std::uint32_t* pRow = &m_pixels[static_cast<std::size_t>(nRow) * m_nWidth];
        const bool bSample = m_pShared[nRow] != 0;
        m_pShared[nRow] = 0;
        const int nLimit = m_nWords * 64;
        float fSum = 0;
        for (int nStart = NextBit(pBits, m_nWords, 0, true); nStart < nLimit;) {
            const int nStop = NextBit(pBits, m_nWords, nStart, false);
            const int nEnd = std::min(nStop, m_nWidth + 1);
            if (bSample) {
                std::fill(pOwner + nStart, pOwner + nEnd, 0);
                std::fill(pArea + nStart, pArea + nEnd, 0.0f);
                nStart = NextBit(pBits, m_nWords, nStop, true);
                continue;
            }
            for (int x = nStart; x < nEnd; ++x) {
                fSum += pArea[x];
                pArea[x] = 0;
                pOwner[x] = 0;
                if (x < m_nWidth)
                    Paint(pRow[x], nColour, cover(fSum));
            }
            // Up to the next touched cell the coverage stays what it is: whole where the path
            // fills the row's height, a share where a level edge or a corner lies in the row.
            const int nNext = NextBit(pBits, m_nWords, nStop, true);
            const float fCover = cover(fSum);
            if (fCover >= 0.998f)
                std::fill(pRow + std::min(nEnd, m_nWidth), pRow + std::min(nNext, m_nWidth),
                          nColour);
            else if (fCover > 0.002f)
                for (int x = nEnd; x < std::min(nNext, m_nWidth); ++x)
                    Paint(pRow[x], nColour, fCover);
            nStart = nNext;
        }
        std::fill(pBits, pBits + m_nWords, 0);
        if (bSample)
            SampleRow(nRow, nColour, bNonZero);
    }
}

// One row of a fill from eight sample lines across it, each covered exactly along its length,
// for the rows where the area sums would count overlapping shapes twice.
void CCanvas::SampleRow(int nRow, std::uint32_t nColour, bool bNonZero)
{
    constexpr int kSamples = 8;
    constexpr float kWeight = 1.0f / kSamples;
    if (m_runs.empty())
        m_runs.assign(2 * (static_cast<std::size_t>(m_nWidth) + 1), 0.0f);
    float* pRuns = m_runs.data();
    float* pEnds = pRuns + m_nWidth + 1;  // the shares of the pixels at span ends
    if (m_lines.empty()) {
        for (const auto& contour : m_pFilling->Contours()) {
            for (std::size_t i = 0; i < contour.size(); ++i) {
                CPoint p = contour[i], q = contour[i + 1 < contour.size() ? i + 1 : 0];
                p = {p.m_dX * m_dScale, p.m_dY * m_dScale};
                q = {q.m_dX * m_dScale, q.m_dY * m_dScale};
                if (p.m_dY == q.m_dY)
                    continue;
                const int nWinding = p.m_dY < q.m_dY ? 1 : -1;
                if (nWinding < 0)
                    std::swap(p, q);
                m_lines.push_back(
                    {p.m_dX, p.m_dY, q.m_dY, (q.m_dX - p.m_dX) / (q.m_dY - p.m_dY), nWinding});
            }
        }
    }
    m_rowLines.clear();
    for (const CLine& line : m_lines)
        if (line.m_dY0 < nRow + 1 && line.m_dY1 > nRow)
            m_rowLines.push_back(line);
    int nFirst = m_nWidth, nLast = 0;
    for (int k = 0; k < kSamples; ++k) {
        const double dY = nRow + (k + 0.5) / kSamples;
        m_crossings.clear();
        for (const CLine& line : m_rowLines)
            if (line.m_dY0 <= dY && line.m_dY1 > dY)
                m_crossings.push_back(
                    {line.m_dX0 + (dY - line.m_dY0) * line.m_dSlope, line.m_nWinding});
        std::sort(m_crossings.begin(), m_crossings.end(),
                  [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
                      return a.first < b.first;
                  });
        int nWinding = 0;
        for (std::size_t i = 0; i + 1 < m_crossings.size(); ++i) {
            nWinding += m_crossings[i].second;
            if (bNonZero ? nWinding == 0 : (nWinding & 1) == 0)
                continue;
            const double dX0 = std::max(m_crossings[i].first, 0.0);
            const double dX1 = std::min(m_crossings[i + 1].first, static_cast<double>(m_nWidth));
            if (dX1 <= dX0)
                continue;
            const int n0 = static_cast<int>(dX0), n1 = static_cast<int>(dX1);
            nFirst = std::min(nFirst, n0);
            nLast = std::max(nLast, n1);
            if (n0 == n1) {
                pEnds[n0] += static_cast<float>(dX1 - dX0) * kWeight;
                continue;
            }
            pEnds[n0] += static_cast<float>(n0 + 1 - dX0) * kWeight;
            pRuns[n0 + 1] += kWeight;
            pRuns[n1] -= kWeight;
            pEnds[n1] += static_cast<float>(dX1 - n1) * kWeight;  // n1 may be m_nWidth: spare slot
        }
    }
    std::uint32_t* pRow = &m_pixels[static_cast<std::size_t>(nRow) * m_nWidth];
    float fRun = 0;
    for (int x = nFirst; x <= nLast; ++x) {
        fRun += pRuns[x];
        if (x < m_nWidth)
            Paint(pRow[x], nColour, fRun + pEnds[x]);
        pRuns[x] = pEnds[x] = 0;
    }
}

// Canvases at 1x: a pixel is inside when its centre is, which keeps them to the colours filled.
void CCanvas::FillCentres(const CPath& path, std::uint32_t nColour, EFillRule eRule)
{
    // The first pixel row whose centre lies at or below dY.
    const auto firstRowFrom = [this](double dY) {
        int nRow =
            static_cast<int>(std::clamp(std::ceil(dY - 0.5), 0.0, static_cast<double>(m_nHeight)));
        while (nRow > 0 && nRow - 1 + 0.5 >= dY)
            --nRow;
        while (nRow < m_nHeight && nRow + 0.5 < dY)
            ++nRow;
        return nRow;
    };
    m_edges.clear();
    double dMinY = 1e30, dMaxY = -1e30;
    for (const auto& contour : path.Contours()) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            CPoint p = contour[i], q = contour[i + 1 < contour.size() ? i + 1 : 0];
            p = {p.m_dX * m_dScale, p.m_dY * m_dScale};
            q = {q.m_dX * m_dScale, q.m_dY * m_dScale};
            dMinY = std::min(dMinY, p.m_dY);
            dMaxY = std::max(dMaxY, p.m_dY);
            if (p.m_dY == q.m_dY)
                continue;
            int nWinding = 1;
            if (p.m_dY > q.m_dY) {
                std::swap(p, q);
                nWinding = -1;
            }
            const int nFirst = firstRowFrom(p.m_dY), nEnd = firstRowFrom(q.m_dY);
            if (nFirst >= nEnd)
                continue;  // no pixel centre between its ends
            m_edges.push_back(
                {p.m_dX, p.m_dY, (q.m_dX - p.m_dX) / (q.m_dY - p.m_dY), nFirst, nEnd, nWinding});
        }
    }
    if (m_edges.empty())
        return;
    const int nRow0 = std::max(0, static_cast<int>(std::floor(dMinY)));
    const int nRow1 = std::min(m_nHeight, static_cast<int>(std::ceil(dMaxY)));
    if (nRow0 >= nRow1)
        return;

    // Edges in the order of their first rows, by counting.
    const int nRows = nRow1 - nRow0;
    m_starts.assign(static_cast<std::size_t>(nRows) + 1, 0);
    for (const CActiveEdge& e : m_edges)
        if (e.m_nFirst < nRow1)
            ++m_starts[static_cast<std::size_t>(std::max(e.m_nFirst - nRow0, 0)) + 1];
    for (int i = 0; i < nRows; ++i)
        m_starts[i + 1] += m_starts[i];
    m_cursor.assign(m_starts.begin(), m_starts.end() - 1);
    m_order.resize(m_edges.size());
    for (std::size_t i = 0; i < m_edges.size(); ++i)
        if (m_edges[i].m_nFirst < nRow1)
            m_order[static_cast<std::size_t>(
                m_cursor[static_cast<std::size_t>(std::max(m_edges[i].m_nFirst - nRow0, 0))]++)] =
                static_cast<int>(i);

    const bool bNonZero = eRule == EFillRule::NonZero;
    m_active.clear();
    for (int nRow = nRow0; nRow < nRow1; ++nRow) {
        const auto nIndex = static_cast<std::size_t>(nRow - nRow0);
        for (int i = m_starts[nIndex]; i < m_starts[nIndex + 1]; ++i)
            m_active.push_back(
                {0, &m_edges[static_cast<std::size_t>(m_order[static_cast<std::size_t>(i)])]});
        std::erase_if(m_active, [nRow](const CCrossing& c) { return c.m_pEdge->m_nEnd <= nRow; });
        if (m_active.empty())
            continue;
        const double dY = nRow + 0.5;
        for (CCrossing& c : m_active)
            c.m_dX = c.m_pEdge->m_dX0 + (dY - c.m_pEdge->m_dY0) * c.m_pEdge->m_dSlope;
        // Crossings move little from one row to the next, so they are nearly in order.
        for (std::size_t i = 1; i < m_active.size(); ++i) {
            const CCrossing c = m_active[i];
            std::size_t j = i;
            for (; j > 0 && c.m_dX < m_active[j - 1].m_dX; --j)
                m_active[j] = m_active[j - 1];
            m_active[j] = c;
        }
        int nWinding = 0;
        bool bTouched = false;
        for (std::size_t i = 0; i + 1 < m_active.size(); ++i) {
            nWinding += m_active[i].m_pEdge->m_nWinding;
            const bool bInside = bNonZero ? nWinding != 0 : (nWinding & 1) != 0;
            if (!bInside)
                continue;
            // A pixel belongs to the span when its centre does.
            const int n0 = std::max(0, static_cast<int>(std::ceil(m_active[i].m_dX - 0.5)));
            const int n1 =
                std::min(m_nWidth, static_cast<int>(std::ceil(m_active[i + 1].m_dX - 0.5)));
            if (n0 < n1) {
                m_runs[n0] += 1;
                m_runs[n1] -= 1;
                Touch(m_touched.data(), n0, n1);  // through n1, to clear its step
                bTouched = true;
            }
        }
        if (!bTouched)
            continue;
        // Between runs of touched columns the steps have summed back to zero.
        std::uint32_t* pRow = &m_pixels[static_cast<std::size_t>(nRow) * m_nWidth];
        const int nLimit = m_nWords * 64;
        for (int nStart = NextBit(m_touched.data(), m_nWords, 0, true); nStart < nLimit;) {
            const int nStop = NextBit(m_touched.data(), m_nWords, nStart, false);
            float fRun = 0;
            for (int x = nStart; x < std::min(nStop, m_nWidth); ++x) {
                fRun += m_runs[x];
                m_runs[x] = 0;
                if (fRun > 0.5f)
                    pRow[x] = nColour;
            }
            nStart = NextBit(m_touched.data(), m_nWords, nStop, true);
        }
        std::fill(m_touched.begin(), m_touched.end(), 0);
        m_runs[m_nWidth] = 0;
    }
}

void CCanvas::MirrorHalfTurn(double dDirX, double dDirY)
{
    // Pixel centres are (x + 0.5, y + 0.5); the partner of pixel (x, y) is (W-1-x, H-1-y). A
    // pixel takes its partner's colour when its side of the line is negative, or zero with its
    // centre right of the middle, so that partners always get opposite signs. Along a row the
    // side changes monotonically, so each row is a single run of such pixels.
    const double dCX = m_nWidth / 2.0, dCY = m_nHeight / 2.0;
    for (int y = 0; y < m_nHeight; ++y) {
        const double dRowTerm = (y + 0.5 - dCY) * dDirX;
        const auto side = [&](int x) { return (x + 0.5 - dCX) * dDirY - dRowTerm; };
        const auto takes = [&](int x) {
            const double dSide = side(x);
            return dSide < 0 || (dSide == 0 && x + 0.5 > dCX);
        };
        int nFrom = 0, nTo = 0;  // the run [nFrom, nTo) that takes its partners' colours
        if (dDirY == 0) {
            if (takes(0))
                nTo = m_nWidth;
            else if (takes(m_nWidth - 1))
                nFrom = m_nWidth / 2, nTo = m_nWidth;
        } else {
            // First column whose side is at most zero (falling side) or at least zero (rising).
            int nLo = 0, nHi = m_nWidth;
            while (nLo < nHi) {
                const int nMid = (nLo + nHi) / 2;
                if (dDirY < 0 ? side(nMid) <= 0 : side(nMid) >= 0)
                    nHi = nMid;
                else
                    nLo = nMid + 1;
            }
            int nZeroEnd = nLo;
            while (nZeroEnd < m_nWidth && side(nZeroEnd) == 0)
                ++nZeroEnd;
            if (dDirY < 0) {
                nFrom = nLo;
                while (nFrom < nZeroEnd && !takes(nFrom))
                    ++nFrom;
                nTo = m_nWidth;
            } else {
                nTo = nLo;
                while (nTo < nZeroEnd && takes(nTo))
                    ++nTo;
            }
        }
        std::uint32_t* pRow = &m_pixels[static_cast<std::size_t>(y) * m_nWidth];
        const std::uint32_t* pPartner =
            &m_pixels[static_cast<std::size_t>(m_nHeight - 1 - y) * m_nWidth];
        if (nFrom < nTo)
            std::reverse_copy(pPartner + m_nWidth - nTo, pPartner + m_nWidth - nFrom, pRow + nFrom);
    }
}

void CCanvas::MoveTo(CArtImage& image)
{
    image.m_nWidth = m_nWidth;
    image.m_nHeight = m_nHeight;
    image.m_pixels = std::move(m_pixels);
    m_pixels.clear();
}

}  // namespace cardart
