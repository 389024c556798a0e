// The application icon: two playing cards on green felt, as pixel art drawn for 16 and 32
// pixels, as smooth renderings of the 32-pixel design, and as SVG.
#include <cstdio>
#include <string>

#include "artdefs.h"
#include "raster.h"
#include "shapes.h"

using namespace cardart;

namespace {

constexpr std::uint32_t kFelt = 0xFF008000u;

// A white card with a black outline, its corners cut by one unit.
void DrawIconCard(CSurface& surface, double dX, double dY, double dW, double dH, double dCut)
{
    const auto octagon = [&](double dInset, double dCorner) {
        const double x0 = dX + dInset, y0 = dY + dInset, x1 = dX + dW - dInset,
                     y1 = dY + dH - dInset;
        return CPath().Polygon({{x0 + dCorner, y0},
                                {x1 - dCorner, y0},
                                {x1, y0 + dCorner},
                                {x1, y1 - dCorner},
                                {x1 - dCorner, y1},
                                {x0 + dCorner, y1},
                                {x0, y1 - dCorner},
                                {x0, y0 + dCorner}});
    };
    surface.Fill(octagon(0, dCut), kBlack);
    surface.Fill(octagon(1, dCut > 1 ? dCut - 0.6 : 0), kWhite);
}

void DrawFeltTile(CSurface& surface, double dSize)
{
    surface.Fill(CPath().Rect(0, 0, dSize, dSize), kBlack);
    surface.Fill(CPath().Rect(1, 1, dSize - 2, dSize - 2), kFelt);
}

// 32 units: a card with a heart behind, a card with a spade in front, fanned down to the right.
void DrawIcon32(CSurface& surface)
{
    DrawFeltTile(surface, 32);
    DrawIconCard(surface, 4, 3, 16, 22, 2);
    surface.Fill(PlacedSuit(ESuit::Hearts, 9.5, 9, 7, 6, false), kRed);
    DrawIconCard(surface, 12, 8, 16, 21, 2);
    surface.Fill(PlacedSuit(ESuit::Spades, 20, 18.5, 11, 12, false), kBlack);
}

// 16 units, drawn for that size: the same two cards, their signs set pixel by pixel.
void DrawIcon16(CSurface& surface)
{
    static const char* const kHeart[] = {"##.##", "#####", ".###.", "..#.."};
    static const char* const kSpade[] = {"..#..", ".###.", "#####", "#####", "..#..", ".###."};
    // No frame at this size: every pixel is needed for the cards.
    surface.Fill(CPath().Rect(0, 0, 16, 16), kFelt);
    DrawIconCard(surface, 1, 1, 8, 11, 1);
    surface.Fill(PixelMapPath(kHeart, 4, false).Transformed(CXform::Translate(2, 3)), kRed,
                 EFillRule::EvenOdd);
    DrawIconCard(surface, 7, 4, 9, 12, 1);
    surface.Fill(PixelMapPath(kSpade, 6, false).Transformed(CXform::Translate(9, 7)), kBlack,
                 EFillRule::EvenOdd);
}

std::string Number(double dValue)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", dValue);
    std::string text = buffer;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

// Records the fills of a drawing as SVG paths.
class CSvgSurface : public CSurface {
public:
    void Fill(const CPath& path, std::uint32_t nColour, EFillRule eRule) override
    {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%06x", static_cast<unsigned>(nColour & 0xFFFFFF));
        m_body += "<path fill=\"" + std::string(colour) + "\"";
        if (eRule == EFillRule::EvenOdd)
            m_body += " fill-rule=\"evenodd\"";
        m_body += " d=\"";
        for (const auto& contour : path.Contours()) {
            for (std::size_t i = 0; i < contour.size(); ++i) {
                m_body += i == 0 ? "M" : " ";
                m_body += Number(contour[i].m_dX);
                m_body += ' ';
                m_body += Number(contour[i].m_dY);
            }
            m_body += "Z";
        }
        m_body += "\"/>\n";
    }
    const std::string& Body() const { return m_body; }

private:
    std::string m_body;
};

}  // namespace

namespace {

void DrawIconAt(int nSize, CArtImage& image)
{
    const bool bPixelArt = nSize == 16 || nSize == 32;
    CCanvas canvas(nSize, nSize, bPixelArt ? 1.0 : nSize / 32.0, !bPixelArt, kWhite);
    if (nSize == 16)
        DrawIcon16(canvas);
    else
        DrawIcon32(canvas);
    canvas.MoveTo(image);
}

}  // namespace

bool RenderIcon(int nSize, CArtImage& image)
{
    image = CArtImage();
    const bool bPixelArt = nSize == 16 || nSize == 32;
    if (!bPixelArt && (nSize < 48 || nSize > 256))
        return false;
    DrawIconAt(nSize, image);
    return true;
}

bool RenderInstallIcon(int nSize, CArtImage& image)
{
    image = CArtImage();
    if (nSize != 192 && nSize != 512)
        return false;
    DrawIconAt(nSize, image);
    return true;
}

std::string IconSvg()
{
    CSvgSurface svg;
    DrawIcon32(svg);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 "
           "32\">\n" +
           svg.Body() + "</svg>\n";
}
