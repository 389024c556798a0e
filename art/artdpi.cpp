// Card images and the icon for a display's DPI: the art library's drawing at the next size up,
// averaged down.
#include "artdpi.h"

#include "artdefs.h"

#include <algorithm>
#include <array>
#include <cstdint>

int CardPixels(int nLogical, int nDpi)
{
    return (nLogical * nDpi + 48) / 96;
}

CArtImage ShrinkImage(const CArtImage& src, int cx, int cy)
{
    CArtImage out;
    out.m_nWidth = cx;
    out.m_nHeight = cy;
    out.m_pixels.resize(static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy));
    // Coordinates are scaled so that a target pixel spans src.m_nWidth x src.m_nHeight units
    // and a source pixel cx x cy: every overlap is then a whole number and the mean exact.
    const std::int64_t nArea = static_cast<std::int64_t>(src.m_nWidth) * src.m_nHeight;
    for (int ty = 0; ty < cy; ++ty) {
        const std::int64_t y0 = static_cast<std::int64_t>(ty) * src.m_nHeight;
        const std::int64_t y1 = y0 + src.m_nHeight;
        for (int tx = 0; tx < cx; ++tx) {
            const std::int64_t x0 = static_cast<std::int64_t>(tx) * src.m_nWidth;
            const std::int64_t x1 = x0 + src.m_nWidth;
            std::array<std::int64_t, 3> sum{};
            for (std::int64_t sy = y0 / cy; sy * cy < y1; ++sy) {
                const std::int64_t h = std::min(y1, (sy + 1) * cy) - std::max(y0, sy * cy);
                for (std::int64_t sx = x0 / cx; sx * cx < x1; ++sx) {
                    const std::int64_t w = std::min(x1, (sx + 1) * cx) - std::max(x0, sx * cx);
                    const std::uint32_t n =
                        src.m_pixels[static_cast<std::size_t>(sy * src.m_nWidth + sx)];
                    sum[0] += ((n >> 16) & 0xFF) * w * h;
                    sum[1] += ((n >> 8) & 0xFF) * w * h;
                    sum[2] += (n & 0xFF) * w * h;
                }
            }
            std::uint32_t n = 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                n |= static_cast<std::uint32_t>((sum[static_cast<std::size_t>(c)] + nArea / 2) /
                                                nArea)
                     << (16 - 8 * c);
            out.m_pixels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(cx) +
                         static_cast<std::size_t>(tx)] = n;
        }
    }
    return out;
}

bool RenderCardForDpi(int nID, int nDpi, CArtImage& image)
{
    image = CArtImage{};
    if (nDpi < 96)
        return false;
    const int nScale = std::min(cardart::kMaxScale, (nDpi + 95) / 96);
    CArtImage drawn;
    if (!RenderCard(nID, nScale, drawn))
        return false;
    const int cx = CardPixels(cardart::kCardWidth, nDpi);
    const int cy = CardPixels(cardart::kCardHeight, nDpi);
    if (cx == drawn.m_nWidth && cy == drawn.m_nHeight) {
        image = std::move(drawn);
        return true;
    }
    // Above three times 96 DPI the largest drawing is what there is: it is shown as drawn.
    if (cx > drawn.m_nWidth || cy > drawn.m_nHeight) {
        image = std::move(drawn);
        return true;
    }
    image = ShrinkImage(drawn, cx, cy);
    return true;
}

bool RenderIconPixels(int nPixels, CArtImage& image)
{
    image = CArtImage{};
    if (nPixels < 16)
        return false;
    const bool bDrawn = nPixels == 16 || nPixels == 32 || nPixels >= 48;
    if (!RenderIcon(bDrawn ? std::min(nPixels, 256) : 48, image))
        return false;
    if (!bDrawn)
        image = ShrinkImage(image, nPixels, nPixels);
    return true;
}
