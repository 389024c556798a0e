// A small vector rasteriser: paths of lines and curves filled onto an opaque RGB canvas.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "cardart.h"

namespace cardart {

struct CPoint {
    double m_dX = 0;
    double m_dY = 0;
};

// Affine map (x, y) -> (a x + c y + e, b x + d y + f).
struct CXform {
    double m_dA = 1, m_dB = 0, m_dC = 0, m_dD = 1, m_dE = 0, m_dF = 0;

    CPoint Apply(CPoint p) const
    {
        return {m_dA * p.m_dX + m_dC * p.m_dY + m_dE, m_dB * p.m_dX + m_dD * p.m_dY + m_dF};
    }
    // This map applied after `inner`.
    CXform operator*(const CXform& inner) const;

    static CXform Translate(double dX, double dY) { return {1, 0, 0, 1, dX, dY}; }
    static CXform Scale(double dX, double dY) { return {dX, 0, 0, dY, 0, 0}; }
    static CXform Rotate(double dRadians);
    // Half turn about (dX, dY).
    static CXform HalfTurn(double dX, double dY) { return {-1, 0, 0, -1, 2 * dX, 2 * dY}; }
};

enum class EFillRule { NonZero, EvenOdd };

// Closed polygons in design units; curves are flattened as they are added, finely enough for the
// largest scale the art is drawn at. Every helper that adds a closed shape winds it the same way
// (clockwise on screen), so shapes added to one path unite under the non-zero rule.
class CPath {
public:
    CPath& MoveTo(double dX, double dY);
    CPath& LineTo(double dX, double dY);
    CPath& QuadTo(double dCX, double dCY, double dX, double dY);
    CPath& CubicTo(double dC1X, double dC1Y, double dC2X, double dC2Y, double dX, double dY);
    // Elliptic arc about (dCX, dCY) from angle dA0 to dA1 (radians, clockwise on screen when
    // dA1 > dA0), joined to the current point by a line.
    CPath& ArcTo(double dCX, double dCY, double dRX, double dRY, double dA0, double dA1);
    CPath& Close();

    CPath& Rect(double dX, double dY, double dW, double dH);
    CPath& RoundRect(double dX, double dY, double dW, double dH, double dR);
    CPath& Ellipse(double dCX, double dCY, double dRX, double dRY);
    CPath& Polygon(std::initializer_list<CPoint> points);
    // A line of width dWidth through the points, butt ends, round joins.
    CPath& Polyline(std::initializer_list<CPoint> points, double dWidth);
    // A band of width dWidth along an elliptic arc (angles as ArcTo), butt ends.
    CPath& ArcBand(double dCX, double dCY, double dRX, double dRY, double dA0, double dA1,
                   double dWidth);
    // A band of width dWidth centred on every contour of `shape`, with mitred corners: the
    // outline of the shape as a pen would draw it. Its two edges wind alike, so fill it with the
    // even-odd rule.
    CPath& Outline(const CPath& shape, double dWidth);
    CPath& Append(const CPath& other);

    CPath Transformed(const CXform& xform) const;
    const std::vector<std::vector<CPoint>>& Contours() const { return m_contours; }

private:
    std::vector<CPoint>& Current();

    std::vector<std::vector<CPoint>> m_contours;
    bool m_bOpen = false;
};

// Anything a drawing can be made on: the raster canvas, or a recorder that writes SVG.
class CSurface {
public:
    virtual ~CSurface() = default;
    virtual void Fill(const CPath& path, std::uint32_t nColour,
                      EFillRule eRule = EFillRule::NonZero) = 0;
};

// Opaque canvas of nWidth x nHeight pixels onto which paths in design units are filled at
// dScale pixels per unit. Smooth canvases weigh each pixel by the exact area a path covers; the
// others set a pixel when the path covers its centre, so they only ever hold the colours filled in.
class CCanvas : public CSurface {
public:
    CCanvas(int nWidth, int nHeight, double dScale, bool bSmooth, std::uint32_t nBackground);

    void Fill(const CPath& path, std::uint32_t nColour,
              EFillRule eRule = EFillRule::NonZero) override;
    // Makes the picture exactly symmetric under a half turn about the canvas centre: each pixel
    // whose centre lies on the far side of the line through the centre with direction
    // (dDirX, dDirY) takes the colour of its partner on the near side (the side above a level
    // line).
    void MirrorHalfTurn(double dDirX = 1, double dDirY = 0);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    double Scale() const { return m_dScale; }
    bool Smooth() const { return m_bSmooth; }
    std::uint32_t Pixel(int nX, int nY) const { return m_pixels[nY * m_nWidth + nX]; }
    void SetPixel(int nX, int nY, std::uint32_t nColour) { m_pixels[nY * m_nWidth + nX] = nColour; }
    void MoveTo(CArtImage& image);

private:
    // An edge of a path filled at 1x, in pixels: its top end, dx/dy, and the pixel rows
    // [m_nFirst, m_nEnd) whose centres it crosses.
    struct CActiveEdge {
        double m_dX0, m_dY0, m_dSlope;
        int m_nFirst, m_nEnd;
        int m_nWinding;
    };
    struct CCrossing {
        double m_dX;
        const CActiveEdge* m_pEdge;
    };

    void FillCentres(const CPath& path, std::uint32_t nColour, EFillRule eRule);
    void FillArea(const CPath& path, std::uint32_t nColour, EFillRule eRule);
    // An edge of a path filled smooth, in pixels, from its top end down.
    struct CLine {
        double m_dX0, m_dY0, m_dY1, m_dSlope;
        int m_nWinding;
    };

    // Where an edge of a smooth fill lies in its path: its number from 1, its contour, the shape
    // that contour belongs to, and its place among the contour's m_nCount edges.
    struct CEdgeTag {
        std::uint32_t m_nEdge, m_nContour, m_nShape, m_nPos, m_nCount;
    };

    void AddLine(CPoint p, CPoint q, double dDir, const CEdgeTag& tag);
    CEdgeTag TagOf(std::uint32_t nEdge) const;
    [[gnu::noinline]] void NoteMeeting(int nRow, std::uint32_t nOther, const CEdgeTag& tag);
    void SampleRow(int nRow, std::uint32_t nColour, bool bNonZero);

    int m_nWidth;
    int m_nHeight;
    double m_dScale;
    bool m_bSmooth;
    int m_nWords;  // 64-bit words in a row's bit set of columns
    std::vector<std::uint32_t> m_pixels;
    // Smooth, during a fill: per row, the signed area the edges put in each cell (one spare at
    // the end) and a bit per cell they touched. These and the 1x lists below are zero between
    // fills.
    float* m_pArea = nullptr;
    std::uint64_t* m_pAreaBits = nullptr;
    std::uint32_t* m_pOwner = nullptr;  // per cell, the last edge that passed through it
    std::uint8_t* m_pShared = nullptr;  // per row, whether edges of two contours shared a cell
    std::vector<std::uint32_t>
        m_contourStarts;                // number of each contour's first edge, and one past
    bool m_bPairs = false;              // whether contours pair up into shapes
    const CPath* m_pFilling = nullptr;  // the path being filled smooth
    // Its edges, those crossing the row, and a sample line's crossings, for the sampled rows.
    std::vector<CLine> m_lines, m_rowLines;
    std::vector<std::pair<double, int>> m_crossings;
    // 1x: one row's steps of coverage; smooth: a sampled row's steps, then its shares at span ends.
    std::vector<float> m_runs;
    std::vector<std::uint64_t> m_touched;  // 1x: a bit per column the row's spans touch
    // Working lists of the 1x fill, kept to spare their allocations.
    std::vector<CActiveEdge> m_edges;
    std::vector<int> m_starts, m_cursor, m_order;
    std::vector<CCrossing> m_active;
};

}  // namespace cardart
