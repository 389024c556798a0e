// The 52 faces and the back: frame, corner indices, pip layouts, aces, and RenderCard.
#include <cmath>
#include <vector>

#include "artdefs.h"
#include "cardimage.h"
#include "cardparts.h"

namespace cardart {

namespace {

// Pip centres sit on pixel centres across and on pixel edges down, so that every pip of a card
// rasterises alike at 1x and the pattern maps onto itself under a half turn.
constexpr double kColumnLeft = 22.5, kColumnCentre = 35.5, kColumnRight = 48.5;
constexpr double kRowTop = 15, kRowBottom = 81;

struct CPip {
    double m_dX;
    double m_dRow;  // 0 top row .. 1 bottom row; rows past the middle are drawn upside down
};

// The usual pattern of each pip count, ace to ten.
const std::vector<CPip>& LayoutFor(int nRank)
{
    constexpr double kL = kColumnLeft, kC = kColumnCentre, kR = kColumnRight;
    constexpr double k1 = 1.0 / 3, k2 = 2.0 / 3;
    static const std::vector<CPip> kLayouts[11] = {
        {},
        {},
        {{kC, 0}, {kC, 1}},
        {{kC, 0}, {kC, 0.5}, {kC, 1}},
        {{kL, 0}, {kR, 0}, {kL, 1}, {kR, 1}},
        {{kL, 0}, {kR, 0}, {kC, 0.5}, {kL, 1}, {kR, 1}},
        {{kL, 0}, {kR, 0}, {kL, 0.5}, {kR, 0.5}, {kL, 1}, {kR, 1}},
        {{kL, 0}, {kR, 0}, {kC, 0.25}, {kL, 0.5}, {kR, 0.5}, {kL, 1}, {kR, 1}},
        {{kL, 0}, {kR, 0}, {kC, 0.25}, {kL, 0.5}, {kR, 0.5}, {kC, 0.75}, {kL, 1}, {kR, 1}},
        {{kL, 0}, {kR, 0}, {kL, k1}, {kR, k1}, {kC, 0.5}, {kL, k2}, {kR, k2}, {kL, 1}, {kR, 1}},
        {{kL, 0},
         {kR, 0},
         {kC, 1.0 / 6},
         {kL, k1},
         {kR, k1},
         {kL, k2},
         {kR, k2},
         {kC, 5.0 / 6},
         {kL, 1},
         {kR, 1}},
    };
    return kLayouts[nRank];
}

// Whether the half turn of `pip` is a pip of the layout: its mirror position must be there, and a
// pip on the middle row only maps onto an upright pip when the sign is itself symmetric.
bool HasHalfTurnPartner(const std::vector<CPip>& layout, const CPip& pip, ESuit eSuit)
{
    if (pip.m_dRow == 0.5 && eSuit != ESuit::Diamonds)
        return false;
    for (const CPip& other : layout)
        if (other.m_dX == kCardWidth - pip.m_dX && std::abs(other.m_dRow - (1 - pip.m_dRow)) < 1e-9)
            return true;
    return false;
}

struct CSize {
    double m_dW, m_dH;
};

// Odd widths and even heights keep the pip centres on the grid described above.
CSize PipSize(ESuit eSuit)
{
    switch (eSuit) {
    case ESuit::Diamonds:
        return {9, 12};
    case ESuit::Hearts:
        return {11, 10};
    default:
        return {11, 12};
    }
}

void DrawPip(CCanvas& canvas, ESuit eSuit, const CPip& pip, std::uint32_t nInk)
{
    // Rows land on whole units so that the pips of one card are pixel-for-pixel alike.
    const double dY = std::round(kRowTop + (kRowBottom - kRowTop) * pip.m_dRow);
    const CSize size = PipSize(eSuit);
    canvas.Fill(PlacedSuit(eSuit, pip.m_dX, dY, size.m_dW, size.m_dH, pip.m_dRow > 0.5), nInk);
}

void DrawAce(CCanvas& canvas, ESuit eSuit, std::uint32_t nInk)
{
    const CSize size = PipSize(eSuit);
    const double dGrow = 2.5;
    canvas.Fill(PlacedSuit(eSuit, 35.5, 48, size.m_dW * dGrow, size.m_dH * dGrow, false), nInk);
}

// The ace of spades: a large spade with a white inline, a small spade set in its heart, and a
// bar with curled ends under its foot.
void DrawAceOfSpades(CCanvas& canvas)
{
    constexpr double kPi = 3.14159265358979323846;
    CPath scrolls;
    scrolls.ArcBand(24.5, 72, 2.5, 2.5, 0.5 * kPi, 2.0 * kPi, 1.4);
    scrolls.ArcBand(46.5, 72, 2.5, 2.5, 1.0 * kPi, 2.5 * kPi, 1.4);
    scrolls.Rect(24.5, 73.8, 22, 1.4);
    canvas.Fill(scrolls, kBlack);
    canvas.Fill(PlacedSuit(ESuit::Spades, 35.5, 47, 41, 48, false), kBlack);
    // The inline follows the body only, so the foot stays solid.
    canvas.Fill(PlacedSuit(ESuit::Hearts, 35.5, 43.2, 33, 33, true), kWhite);
    canvas.Fill(PlacedSuit(ESuit::Hearts, 35.5, 43.0, 29, 29, true), kBlack);
    canvas.Fill(PlacedSuit(ESuit::Spades, 35.5, 44, 13, 14, false), kWhite);
    canvas.Fill(PlacedSuit(ESuit::Spades, 35.5, 43.8, 9, 10, false), kBlack);
}

void DrawBack(CCanvas& canvas)
{
    DrawCardFrame(canvas, kBlack);
    // Single dots on a staggered lattice: rows three units apart, dots four apart along a row,
    // every other row shifted by two.
    CPath dots;
    for (int y = 4; y < kCardHeight - 4; ++y) {
        for (int x = 4; x < kCardWidth - 4; ++x) {
            if ((y - 1) % 3 != 0 || (x + (y - 1) / 3 * 2) % 4 != 3)
                continue;
            dots.Ellipse(x + 0.5, y + 0.5, 0.55, 0.55);
        }
    }
    canvas.Fill(dots, kBlack);
    canvas.MirrorHalfTurn();
}

}  // namespace

void DrawCardFrame(CCanvas& canvas, std::uint32_t nInk)
{
    // Only the ring is filled: the canvas is white already, and the ground inside stays untouched.
    CPath ring;
    ring.RoundRect(0, 0, kCardWidth, kCardHeight, 4)
        .RoundRect(1, 1, kCardWidth - 2, kCardHeight - 2, 3);
    canvas.Fill(ring, nInk, EFillRule::EvenOdd);
}

void DrawCornerIndex(CCanvas& canvas, ESuit eSuit, int nRank, std::uint32_t nInk)
{
    const bool bSmooth = canvas.Smooth();
    const EFillRule eRule = bSmooth ? EFillRule::NonZero : EFillRule::EvenOdd;
    const double dX = kRankBox.m_nX + (kRankBox.m_nWidth - RankGlyphWidth(nRank)) / 2.0;
    canvas.Fill(RankGlyph(nRank, bSmooth).Transformed(CXform::Translate(dX, kRankBox.m_nY)), nInk,
                eRule);
    const double dSuitX = kSuitBox.m_nX + (kSuitBox.m_nWidth - 7) / 2.0;
    canvas.Fill(IndexSuit(eSuit, bSmooth).Transformed(CXform::Translate(dSuitX, kSuitBox.m_nY)),
                nInk, eRule);
}

}  // namespace cardart

using namespace cardart;

bool RenderCard(int nID, int nScale, CArtImage& image)
{
    image = CArtImage();
    const int nNumber = ResImageCardNumber(nID);
    const bool bFace = nNumber != 0;
    if ((!bFace && nID != kBackID) || nScale < 1 || nScale > kMaxScale)
        return false;
    CCanvas canvas(kCardWidth * nScale, kCardHeight * nScale, nScale, nScale > 1, kWhite);
    if (!bFace) {
        DrawBack(canvas);
        canvas.MoveTo(image);
        return true;
    }
    const auto eSuit = static_cast<ESuit>((nNumber - 1) / 13 + 1);
    const int nRank = (nNumber - 1) % 13 + 1;
    if (nRank > 10) {
        DrawCardFrame(canvas, kBlack);
        DrawCornerIndex(canvas, eSuit, nRank, SuitInk(static_cast<int>(eSuit)));
        DrawCourtPanel(canvas, eSuit, nRank);
        canvas.MirrorHalfTurn(kCourtDivideX, kCourtDivideY);
        canvas.MoveTo(image);
        return true;
    }
    const std::uint32_t nInk = SuitInk(static_cast<int>(eSuit));
    DrawCardFrame(canvas, nInk);
    DrawCornerIndex(canvas, eSuit, nRank, nInk);
    // Whatever has a partner under the half turn is drawn first, then the lower half is replaced
    // by the upper one turned, which makes the pairs exact; the rest is drawn as it stands.
    const std::vector<CPip>& layout = LayoutFor(nRank);
    for (const CPip& pip : layout)
        if (HasHalfTurnPartner(layout, pip, eSuit))
            DrawPip(canvas, eSuit, pip, nInk);
    if (nRank == 1 && eSuit == ESuit::Diamonds)
        DrawAce(canvas, eSuit, nInk);
    canvas.MirrorHalfTurn();
    for (const CPip& pip : layout)
        if (!HasHalfTurnPartner(layout, pip, eSuit))
            DrawPip(canvas, eSuit, pip, nInk);
    if (nRank == 1 && eSuit == ESuit::Spades)
        DrawAceOfSpades(canvas);
    else if (nRank == 1 && eSuit != ESuit::Diamonds)
        DrawAce(canvas, eSuit, nInk);
    canvas.MoveTo(image);
    return true;
}
