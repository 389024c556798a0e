// The table's images: the art library's drawings for a display's DPI, handed to the backends.
#include "tableimages.h"

#include "artdefs.h"
#include "artdpi.h"
#include "resource.h"

#include <cstdint>
#include <utility>

namespace {

#if defined(TABLE_BAKED_ICONS)
// The 16 and 32 pixel icons, made with the program: its window icon draws nothing at start-up.
#include "iconpixels.inc"
#endif

bool IconPixels(int nPixels, CArtImage& image)
{
#if defined(TABLE_BAKED_ICONS)
    const std::uint32_t* pBaked = nPixels == 16   ? kIcon16Pixels
                                  : nPixels == 32 ? kIcon32Pixels
                                                  : nullptr;
    if (pBaked) {
        image.m_nWidth = image.m_nHeight = nPixels;
        image.m_pixels.assign(pBaked, pBaked + nPixels * nPixels);
        return true;
    }
#endif
    return RenderIconPixels(nPixels, image);
}

bool Pixels(int nID, int nSize, int nDpi, CImagePixels& out)
{
    out = CImagePixels{};
    if (nDpi < 96)
        return false;
    CArtImage image;
    int nLogicalWidth = 0, nLogicalHeight = 0;
    if (nID == IDR_MAINFRAME) {
        if (nSize < 1 || !IconPixels((nSize * nDpi + 48) / 96, image))
            return false;
        nLogicalWidth = nLogicalHeight = nSize;
    } else {
        if (!RenderCardForDpi(nID, nDpi, image))
            return false;
        nLogicalWidth = cardart::kCardWidth;
        nLogicalHeight = cardart::kCardHeight;
    }
    out.m_nWidth = image.m_nWidth;
    out.m_nHeight = image.m_nHeight;
    out.m_nLogicalWidth = nLogicalWidth;
    out.m_nLogicalHeight = nLogicalHeight;
    out.m_pixels = std::move(image.m_pixels);
    return true;
}

// Every deal shows the back on the computer's side.
constexpr int kWarmIDs[] = {IDB_CARD_BACK};

}  // namespace

const CImageSource& TableImageSource()
{
    static const CImageSource s_source = {Pixels, kWarmIDs, 1};
    return s_source;
}
