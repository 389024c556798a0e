// Path building, flattening and scanline filling for the card art.
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cardart {

namespace {

// Sub-scanlines per pixel row on smooth canvases; across a row coverage is exact.
constexpr int kSubRows = 8;

// A segment per two thirds of a unit of curve: a small fraction of a pixel off the curve at 3x.
int SegmentsFor(double dLength) {
    return std::clamp(static_cast<int>(std::ceil(dLength * 1.5)), 2, 96);
}

double Distance(CPoint a, CPoint b) { return std::hypot(b.m_dX - a.m_dX, b.m_dY - a.m_dY); }

double SignedArea(const std::vector<CPoint>& contour) {
    double dSum = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const CPoint& p = contour[i];
        const CPoint& q = contour[(i + 1) % contour.size()];
        dSum += p.m_dX * q.m_dY - q.m_dX * p.m_dY;
    }
    return dSum / 2;
}

struct CEdge {
    double m_dX0, m_dY0, m_dY1, m_dSlope;  // top end, bottom y, dx/dy
    int m_nWinding;
};

struct CCrossing {
    double m_dX;
    int m_nWinding;
    bool operator<(const CCrossing& other) const { return m_dX < other.m_dX; }
};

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

CXform CXform::operator*(const CXform& in) const {
    return {m_dA * in.m_dA + m_dC * in.m_dB,        m_dB * in.m_dA + m_dD * in.m_dB,
            m_dA * in.m_dC + m_dC * in.m_dD,        m_dB * in.m_dC + m_dD * in.m_dD,
            m_dA * in.m_dE + m_dC * in.m_dF + m_dE, m_dB * in.m_dE + m_dD * in.m_dF + m_dF};
}

CXform CXform::Rotate(double dRadians) {
    const double dC = std::cos(dRadians), dS = std::sin(dRadians);
    return {dC, dS, -dS, dC, 0, 0};
}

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

CPath& CPath::QuadTo(double dCX, double dCY, double dX, double dY) {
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

CPath& CPath::ArcTo(double dCX, double dCY, double dRX, double dRY, double dA0, double dA1) {
    auto& contour = Current();
    const int nSeg = SegmentsFor(std::abs(dA1 - dA0) * std::max(dRX, dRY));
    for (int i = 0; i <= nSeg; ++i) {
        const double dA = dA0 + (dA1 - dA0) * i / nSeg;
        contour.push_back({dCX + dRX * std::cos(dA), dCY + dRY * std::sin(dA)});
    }
    return *this;
}

CPath& CPath::Close() {
    if (!m_bOpen) return *this;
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
    if (SignedArea(contour) < 0) std::reverse(contour.begin(), contour.end());
    return *this;
}

CPath& CPath::Rect(double dX, double dY, double dW, double dH) {
    MoveTo(dX, dY).LineTo(dX + dW, dY).LineTo(dX + dW, dY + dH).LineTo(dX, dY + dH);
    return Close();
}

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

CPath& CPath::Polyline(std::initializer_list<CPoint> points, double dWidth) {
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
            if (&p != points.end() - 1) Ellipse(p.m_dX, p.m_dY, dHalf, dHalf);
        }
        pPrev = &p;
    }
    return *this;
}

CPath& CPath::ArcBand(double dCX, double dCY, double dRX, double dRY, double dA0, double dA1,
                      double dWidth) {
    if (m_bOpen) Close();
    const double dHalf = dWidth / 2;
    MoveTo(dCX + (dRX + dHalf) * std::cos(dA0), dCY + (dRY + dHalf) * std::sin(dA0));
    ArcTo(dCX, dCY, dRX + dHalf, dRY + dHalf, dA0, dA1);
    ArcTo(dCX, dCY, dRX - dHalf, dRY - dHalf, dA1, dA0);
    return Close();
}

CPath& CPath::Outline(const CPath& shape, double dWidth) {
    if (m_bOpen) Close();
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

CPath& CPath::Append(const CPath& other) {
    if (m_bOpen) Close();
    m_contours.insert(m_contours.end(), other.m_contours.begin(), other.m_contours.end());
    return *this;
}

CPath CPath::Transformed(const CXform& xform) const {
    CPath out;
    out.m_contours = m_contours;
    for (auto& contour : out.m_contours)
        for (auto& p : contour) p = xform.Apply(p);
    return out;
}

CCanvas::CCanvas(int nWidth, int nHeight, double dScale, bool bSmooth, std::uint32_t nBackground)
    : m_nWidth(nWidth),
      m_nHeight(nHeight),
      m_dScale(dScale),
      m_bSmooth(bSmooth),
      m_pixels(static_cast<std::size_t>(nWidth) * nHeight, nBackground),
      m_coverage(static_cast<std::size_t>(nWidth) + 1, 0.0f),
      m_runs(static_cast<std::size_t>(nWidth) + 1, 0.0f) {}

// Whole pixels inside a span go into m_runs as a step up and a step down, so that a span costs
// the same however long it is; the pixels at its ends take their share in m_coverage.
void CCanvas::AddSpan(double dX0, double dX1, float fWeight) {
    dX0 = std::max(dX0, 0.0);
    dX1 = std::min(dX1, static_cast<double>(m_nWidth));
    if (dX1 <= dX0) return;
    const int n0 = static_cast<int>(dX0), n1 = static_cast<int>(dX1);
    m_spans.push_back({n0, n1 + 1});
    if (n0 == n1) {
        m_coverage[n0] += static_cast<float>(dX1 - dX0) * fWeight;
        return;
    }
    m_coverage[n0] += static_cast<float>(n0 + 1 - dX0) * fWeight;
    m_runs[n0 + 1] += fWeight;
    m_runs[n1] -= fWeight;
    m_coverage[n1] += static_cast<float>(dX1 - n1) * fWeight;  // n1 may be m_nWidth: spare slot
}

// Only the columns that spans touched are visited, so a thin outline around a wide shape costs
// what its edges cost. Between merged spans the steps have summed back to exactly zero, since
// every weight is a multiple of a power of two.
void CCanvas::BlendRow(int nY, std::uint32_t nColour) {
    std::uint32_t* pRow = &m_pixels[static_cast<std::size_t>(nY) * m_nWidth];
    std::sort(m_spans.begin(), m_spans.end());
    std::size_t i = 0;
    while (i < m_spans.size()) {
        const int nStart = m_spans[i].first;
        int nEnd = m_spans[i].second;
        for (++i; i < m_spans.size() && m_spans[i].first <= nEnd; ++i) nEnd = std::max(nEnd, m_spans[i].second);
        nEnd = std::min(nEnd, m_nWidth);
        float fRun = 0;
        for (int x = nStart; x < nEnd; ++x) {
            fRun += m_runs[x];
            const float fCover = fRun + m_coverage[x];
            m_runs[x] = 0;
            m_coverage[x] = 0;
            if (fCover >= 0.998f)
                pRow[x] = nColour;
            else if (fCover > 0.002f)
                pRow[x] = Mix(pRow[x], nColour, fCover);
        }
    }
    m_runs[m_nWidth] = 0;
    m_coverage[m_nWidth] = 0;
    m_spans.clear();
}

void CCanvas::Fill(const CPath& path, std::uint32_t nColour, EFillRule eRule) {
    std::vector<CEdge> edges;
    double dMinY = 1e30, dMaxY = -1e30;
    for (const auto& contour : path.Contours()) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            CPoint p = contour[i], q = contour[(i + 1) % contour.size()];
            p = {p.m_dX * m_dScale, p.m_dY * m_dScale};
            q = {q.m_dX * m_dScale, q.m_dY * m_dScale};
            dMinY = std::min(dMinY, p.m_dY);
            dMaxY = std::max(dMaxY, p.m_dY);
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
    const int nSub = m_bSmooth ? kSubRows : 1;
    const float fWeight = 1.0f / static_cast<float>(nSub);

    std::vector<const CEdge*> active;
    std::vector<CCrossing> crossings;
    std::size_t nNext = 0;
    for (int nRow = nRow0; nRow < nRow1; ++nRow) {
        for (int k = 0; k < nSub; ++k) {
            const double dY = nRow + (k + 0.5) / nSub;
            while (nNext < edges.size() && edges[nNext].m_dY0 <= dY) active.push_back(&edges[nNext++]);
            std::erase_if(active, [dY](const CEdge* e) { return e->m_dY1 <= dY; });
            crossings.clear();
            for (const CEdge* e : active)
                if (e->m_dY0 <= dY) crossings.push_back({e->m_dX0 + (dY - e->m_dY0) * e->m_dSlope, e->m_nWinding});
            std::sort(crossings.begin(), crossings.end());
            int nWinding = 0;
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
                    const int n1 = std::min(m_nWidth, static_cast<int>(std::ceil(dX1 - 0.5)));
                    if (n0 < n1) {
                        m_runs[n0] += 1;
                        m_runs[n1] -= 1;
                        m_spans.push_back({n0, n1 + 1});  // through n1, to clear its step
                    }
                }
            }
        }
        if (!m_spans.empty()) BlendRow(nRow, nColour);
    }
}

void CCanvas::MirrorHalfTurn(double dDirX, double dDirY) {
    // Pixel centres are (x + 0.5, y + 0.5); the partner of pixel (x, y) is (W-1-x, H-1-y). The
    // side is worked out afresh for each pixel so that partners always get opposite signs.
    const double dCX = m_nWidth / 2.0, dCY = m_nHeight / 2.0;
    for (int y = 0; y < m_nHeight; ++y) {
        const double dRowTerm = (y + 0.5 - dCY) * dDirX;
        std::uint32_t* pRow = &m_pixels[static_cast<std::size_t>(y) * m_nWidth];
        const std::uint32_t* pPartner = &m_pixels[static_cast<std::size_t>(m_nHeight - 1 - y) * m_nWidth];
        for (int x = 0; x < m_nWidth; ++x) {
            const double dSide = (x + 0.5 - dCX) * dDirY - dRowTerm;
            // Centres on the line itself split by column, so each pair has one near pixel.
            if (dSide < 0 || (dSide == 0 && x + 0.5 > dCX)) pRow[x] = pPartner[m_nWidth - 1 - x];
        }
    }
}

void CCanvas::MoveTo(CArtImage& image) {
    image.m_nWidth = m_nWidth;
    image.m_nHeight = m_nHeight;
    image.m_pixels = std::move(m_pixels);
    m_pixels.clear();
}

}  // namespace cardart
