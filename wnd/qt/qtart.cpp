// Card and icon pixmaps from the art library, cached per image and scale.
#include "qtart.h"

#include "cardart.h"

#include <QImage>

#include <cmath>
#include <map>
#include <utility>

namespace {

std::map<std::pair<int, int>, QPixmap>& CardCache()
{
    static std::map<std::pair<int, int>, QPixmap> s_cache;
    return s_cache;
}

std::map<std::pair<int, int>, QPixmap>& IconCache()
{
    static std::map<std::pair<int, int>, QPixmap> s_cache;
    return s_cache;
}

QPixmap ToPixmap(const CArtImage& image, int nScale)
{
    // The art is opaque: as RGB32 the pixels go in as they are, and they are drawn by copying,
    // not blending.
    const QImage view(reinterpret_cast<const uchar*>(image.m_pixels.data()), image.m_nWidth,
                      image.m_nHeight, image.m_nWidth * 4, QImage::Format_RGB32);
    QPixmap pixmap = QPixmap::fromImage(view.copy());
    pixmap.setDevicePixelRatio(nScale);
    return pixmap;
}

}  // namespace

int QtArtScale(qreal dDevicePixelRatio)
{
    // A small tolerance, so that a ratio of 2.0000001 from scaled geometry stays 2.
    const int nScale = static_cast<int>(std::ceil(dDevicePixelRatio - 1e-6));
    return nScale < 1 ? 1 : nScale > 3 ? 3 : nScale;
}

QPixmap QtCardPixmap(int nID, int nScale)
{
    auto [it, bNew] = CardCache().try_emplace({nID, nScale});
    if (bNew) {
        CArtImage image;
        if (RenderCard(nID, nScale, image))
            it->second = ToPixmap(image, nScale);
    }
    return it->second;
}

QPixmap QtIconPixmap(int nSize, int nScale)
{
    auto [it, bNew] = IconCache().try_emplace({nSize, nScale});
    if (bNew) {
        CArtImage image;
        if (RenderIcon(nSize * nScale, image))
            it->second = ToPixmap(image, nScale);
    }
    return it->second;
}

QIcon QtWindowIcon()
{
    QIcon icon;
    for (int nSize : {16, 32})
        if (QPixmap pixmap = QtIconPixmap(nSize, 1); !pixmap.isNull())
            icon.addPixmap(pixmap);
    return icon;
}

void QtReleaseArt()
{
    CardCache().clear();
    IconCache().clear();
}
