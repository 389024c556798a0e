// Jack, queen and king: the framed panel with the court figure and its suit signs.
#include "artdefs.h"
#include "cardparts.h"

namespace cardart {

namespace {

constexpr std::uint32_t kMaroon = 0xFF800000u, kGreen = 0xFF008000u, kOlive = 0xFF808000u,
                        kNavy = 0xFF000080u, kPurple = 0xFF800080u, kTeal = 0xFF008080u,
                        kSilver = 0xFFC0C0C0u, kGrey = 0xFF808080u, kLime = 0xFF00FF00u,
                        kYellow = 0xFFFFFF00u, kBlue = 0xFF0000FFu;

// Panel of the figure, inside the outline and clear of the corner indices.
constexpr double kPanelX = 14, kPanelY = 8, kPanelW = 43, kPanelH = 80;

struct CCostume {
    std::uint32_t m_nRobe;
    std::uint32_t m_nSleeve;
    std::uint32_t m_nTrim;
    std::uint32_t m_nLining;
};

// Each suit dresses its three figures alike, so that the four kings differ at a glance too.
CCostume CostumeFor(ESuit eSuit)
{
    switch (eSuit) {
    case ESuit::Clubs:
        return {kGreen, kRed, kYellow, kNavy};
    case ESuit::Diamonds:
        return {kRed, kBlue, kYellow, kTeal};
    case ESuit::Hearts:
        return {kPurple, kRed, kYellow, kGreen};
    case ESuit::Spades:
        break;
    }
    return {kBlue, kRed, kYellow, kMaroon};
}

void Outlined(CCanvas& canvas, const CPath& shape, std::uint32_t nColour)
{
    canvas.Fill(shape, nColour);
    canvas.Fill(CPath().Outline(shape, 1), kBlack, EFillRule::EvenOdd);
}

void DrawBody(CCanvas& canvas, const CCostume& costume)
{
    Outlined(canvas,
             CPath().Polygon({{14.5, 62},
                              {15, 45},
                              {19, 38},
                              {27, 34},
                              {40, 34},
                              {48, 37.5},
                              {52, 42},
                              {56.5, 45},
                              {56.5, 62}}),
             costume.m_nRobe);
    // Sleeves bent towards the hands, and the trimmed front of the robe.
    Outlined(canvas,
             CPath().Polygon({{15, 45}, {19, 38}, {25, 35.5}, {26, 42}, {21, 44}, {16, 50}}),
             costume.m_nSleeve);
    Outlined(canvas,
             CPath().Polygon({{42, 35.5}, {48, 37.5}, {52, 42}, {53, 47}, {47, 44}, {42, 43}}),
             costume.m_nSleeve);
    Outlined(canvas, CPath().Polygon({{29.5, 34}, {37.5, 34}, {39.5, 56}, {27.5, 56}}),
             costume.m_nTrim);
    CPath studs;
    for (double dY = 37; dY < 52; dY += 4)
        studs.Rect(32.5, dY, 2, 2);
    canvas.Fill(studs, costume.m_nLining);
    Outlined(canvas, CPath().Rect(31.5, 30.5, 4, 3.5), kWhite);  // neck
}

void DrawFace(CCanvas& canvas)
{
    Outlined(canvas, CPath().Ellipse(33.5, 25, 5, 6), kWhite);
    canvas.Fill(CPath().Rect(30.5, 23, 2, 1).Rect(34.5, 23, 2, 1), kBlack);
    canvas.Fill(CPath().Rect(31, 22, 1, 1).Rect(35, 22, 1, 1), kGrey);
    canvas.Fill(CPath().Rect(33, 24, 1, 3), kGrey);
    canvas.Fill(CPath().Rect(32, 28.5, 3, 1), kRed);
}

void DrawKing(CCanvas& canvas, const CCostume& costume)
{
    // Sword held upright at the left, behind the sleeve's hand.
    Outlined(canvas, CPath().Polygon({{20, 15}, {21, 11}, {22, 15}, {22, 35}, {20, 35}}), kSilver);
    Outlined(canvas, CPath().Rect(17, 35, 8, 2), kYellow);
    Outlined(canvas, CPath().Rect(20, 37, 2, 5), kMaroon);
    DrawBody(canvas, costume);
    Outlined(canvas, CPath().Ellipse(21, 40, 2.5, 2), kWhite);  // hand on the hilt
    // Ermine collar: white with black tails.
    Outlined(canvas,
             CPath().Polygon({{24, 34}, {29, 31.5}, {38, 31.5}, {44, 34}, {38, 36.5}, {29, 36.5}}),
             kWhite);
    canvas.Fill(CPath().Rect(27, 34, 1, 1).Rect(33, 34, 1, 1).Rect(39, 34, 1, 1), kBlack);
    // Hair at the sides, then the face, then the full beard over the chin.
    Outlined(canvas, CPath().Ellipse(33.5, 25.5, 7, 7), kOlive);
    DrawFace(canvas);
    Outlined(canvas,
             CPath()
                 .MoveTo(28.6, 25)
                 .QuadTo(30, 28.5, 32, 28)
                 .LineTo(35, 28)
                 .QuadTo(37, 28.5, 38.4, 25)
                 .QuadTo(40, 32, 33.5, 38)
                 .QuadTo(27, 32, 28.6, 25)
                 .Close(),
             kOlive);
    canvas.Fill(CPath().Rect(32, 29, 3, 1), kRed);
    canvas.Fill(CPath().Rect(31, 32, 1, 3).Rect(35, 32, 1, 3), kBlack);  // strands of the beard
    // Crown with three points and jewels.
    const CPath crown = CPath().Polygon(
        {{27, 20}, {26.5, 11}, {30, 15}, {33.5, 9}, {37, 15}, {40.5, 11}, {40, 20}});
    Outlined(canvas, crown, kYellow);
    Outlined(canvas, CPath().Rect(27, 17, 13, 3), kYellow);
    canvas.Fill(CPath().Rect(29.5, 18, 1, 1).Rect(33, 18, 1, 1).Rect(36.5, 18, 1, 1), kRed);
    canvas.Fill(CPath().Rect(33, 13, 1, 2), kBlue);
    canvas.Fill(CPath().Rect(26.5, 10.5, 1, 1).Rect(39.5, 10.5, 1, 1).Rect(33, 8.5, 1, 1), kRed);
}

void DrawQueen(CCanvas& canvas, const CCostume& costume)
{
    // Long hair falling to the shoulders behind everything else.
    Outlined(canvas,
             CPath()
                 .MoveTo(26, 38)
                 .QuadTo(25, 27, 27, 20)
                 .QuadTo(33.5, 14, 40, 20)
                 .QuadTo(42, 27, 41, 38)
                 .Close(),
             kYellow);
    DrawBody(canvas, costume);
    Outlined(canvas, CPath().Polygon({{25, 34}, {29, 32}, {38, 32}, {42, 34}, {33.5, 39}}),
             costume.m_nLining);
    // Flower held at the left: stem, leaf and a blossom.
    canvas.Fill(CPath().Rect(21, 22, 1, 17), kGreen);
    Outlined(canvas, CPath().Ellipse(18.5, 31, 2.5, 1.2), kLime);
    CPath petals;
    petals.Ellipse(21.5, 18.5, 1.8, 1.8)
        .Ellipse(18.5, 21.5, 1.8, 1.8)
        .Ellipse(24.5, 21.5, 1.8, 1.8)
        .Ellipse(21.5, 24, 1.8, 1.8);
    Outlined(canvas, petals, kRed);
    canvas.Fill(CPath().Ellipse(21.5, 21.5, 1.3, 1.3), kYellow);
    Outlined(canvas, CPath().Ellipse(22, 38, 2.5, 2), kWhite);  // hand
    DrawFace(canvas);
    // Fringe framing the face from above.
    Outlined(canvas,
             CPath()
                 .MoveTo(28.5, 23)
                 .QuadTo(29, 18, 33.5, 18)
                 .QuadTo(38, 18, 38.5, 23)
                 .QuadTo(35, 20, 33.5, 20.5)
                 .QuadTo(32, 20, 28.5, 23)
                 .Close(),
             kYellow);
    // Rounded crown with pearls on its rim.
    Outlined(canvas, CPath().Polygon({{28, 18}, {29, 14}, {38, 14}, {39, 18}}), kYellow);
    CPath pearls;
    for (double dX = 29.5; dX < 38.6; dX += 2.25)
        pearls.Ellipse(dX, 13.2, 0.9, 0.9);
    Outlined(canvas, pearls, kWhite);
    canvas.Fill(CPath().Rect(33, 15, 1, 2), kRed);
}

void DrawJack(CCanvas& canvas, const CCostume& costume)
{
    // Halberd held at the right.
    Outlined(canvas, CPath().Rect(48, 14, 2, 32), kOlive);
    Outlined(canvas, CPath().MoveTo(50, 15).QuadTo(55, 16, 55, 21).QuadTo(52, 20, 50, 21).Close(),
             kSilver);
    Outlined(canvas, CPath().Polygon({{49, 9}, {50.5, 14}, {47.5, 14}}), kSilver);
    DrawBody(canvas, costume);
    Outlined(canvas, CPath().Ellipse(48.5, 38, 2.5, 2), kWhite);  // hand
    // Short hair curling out under the cap.
    Outlined(canvas, CPath().Ellipse(28.5, 25, 2.2, 3.8).Ellipse(38.5, 25, 2.2, 3.8), kYellow);
    DrawFace(canvas);
    // Soft cap with a brim and a long feather sweeping back.
    Outlined(canvas,
             CPath()
                 .MoveTo(38, 14)
                 .QuadTo(40, 9, 45, 9.5)
                 .QuadTo(44, 12, 46, 14)
                 .QuadTo(42, 13, 40, 16)
                 .Close(),
             kWhite);
    Outlined(canvas,
             CPath().MoveTo(27.5, 19).QuadTo(27, 12, 33.5, 11.5).QuadTo(41, 12, 40, 19).Close(),
             costume.m_nSleeve);
    Outlined(canvas, CPath().Rect(27, 18, 13, 2.2), costume.m_nTrim);
}

}  // namespace

void DrawCourtPanel(CCanvas& canvas, ESuit eSuit, int nRank)
{
    const CCostume costume = CostumeFor(eSuit);
    if (nRank == 13)
        DrawKing(canvas, costume);
    else if (nRank == 12)
        DrawQueen(canvas, costume);
    else
        DrawJack(canvas, costume);
    // The line that parts the figure from its mirror image, then the panel's suit sign.
    const double dCX = kCardWidth / 2.0, dCY = kCardHeight / 2.0;
    const double dHalf = kPanelW / 2 - 1, dSlope = kCourtDivideY / kCourtDivideX;
    canvas.Fill(CPath().Polyline(
                    {{dCX - dHalf, dCY - dHalf * dSlope}, {dCX + dHalf, dCY + dHalf * dSlope}}, 1),
                kBlack);
    const double dSignX = nRank == 11 ? 21.5 : 49.5;
    canvas.Fill(PlacedSuit(eSuit, dSignX, 16, 11, 12, false), SuitInk(static_cast<int>(eSuit)));
    // Keep the frame whole over anything that reached it.
    CPath frame;
    frame.Rect(kPanelX, kPanelY, kPanelW, 1)
        .Rect(kPanelX, kPanelY, 1, kPanelH)
        .Rect(kPanelX + kPanelW - 1, kPanelY, 1, kPanelH);
    canvas.Fill(frame, kBlack);
    canvas.Fill(CPath().Rect(kPanelX + kPanelW, kPanelY, 1, kPanelH), kWhite);
}

}  // namespace cardart
