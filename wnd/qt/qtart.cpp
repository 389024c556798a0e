// Pixmaps of the program's images, cached per image, size and scale; the group box frame.
#include "qtart.h"

#include "winapp.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QStringBuilder>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace {

std::map<std::tuple<int, int, int>, QPixmap>& ImageCache()
{
    static std::map<std::tuple<int, int, int>, QPixmap> s_cache;
    return s_cache;
}

QPixmap ToPixmap(CImagePixels&& image)
{
    // Opaque images go in as RGB32, as they are, and are drawn by copying, not blending. The
    // image takes the pixel buffer over, which it frees when it goes, rather than a copy:
    // copying and the fresh pages for it cost as much as drawing the image at 3x.
    const bool bOpaque = std::all_of(image.m_pixels.begin(), image.m_pixels.end(),
                                     [](std::uint32_t n) { return n >> 24 == 0xFF; });
    auto* pPixels = new std::vector<std::uint32_t>(std::move(image.m_pixels));
    QImage owner(
        reinterpret_cast<uchar*>(pPixels->data()), image.m_nWidth, image.m_nHeight,
        image.m_nWidth * 4, bOpaque ? QImage::Format_RGB32 : QImage::Format_ARGB32,
        [](void* p) { delete static_cast<std::vector<std::uint32_t>*>(p); }, pPixels);
    owner.setDevicePixelRatio(static_cast<qreal>(image.m_nWidth) / image.m_nLogicalWidth);
    return QPixmap::fromImage(std::move(owner));
}

QPixmap& FramePixmap()
{
    static QPixmap s_pixmap;
    return s_pixmap;
}

// The file Fusion draws a group box's frame from.
const char kFrameFile[] = ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";

// The bytes of n as QPixmap::load writes them into its cache keys: in memory order, low digit
// first.
template <typename T>
QString KeyHex(T n)
{
    static const char kDigits[] = "0123456789abcdef";
    QString str;
    const auto* p = reinterpret_cast<const unsigned char*>(&n);
    for (std::size_t i = 0; i < sizeof n; ++i)
        str += QLatin1Char(kDigits[p[i] & 0xf]) % QLatin1Char(kDigits[p[i] >> 4]);
    return str;
}

// The frame image's column (row) for pixel nAt of nLength along one axis of the frame: each end's
// margin as it is, and the part between them, which is the same all along, stretched.
constexpr int kFrameMargin = 6;
int FrameSource(int nAt, int nLength, int nSourceLength)
{
    if (nAt < kFrameMargin)
        return nAt;
    if (nLength - nAt <= kFrameMargin)
        return nSourceLength - (nLength - nAt);
    return kFrameMargin;
}

}  // namespace

int QtArtScale(qreal dDevicePixelRatio)
{
    // A small tolerance, so that a ratio of 2.0000001 from scaled geometry stays 2.
    const int nScale = static_cast<int>(std::ceil(dDevicePixelRatio - 1e-6));
    return nScale < 1 ? 1 : nScale > 3 ? 3 : nScale;
}

QPixmap QtImagePixmap(int nID, int nSize, int nScale)
{
    auto [it, bNew] = ImageCache().try_emplace({nID, nSize, nScale});
    if (bNew) {
        CImagePixels image;
        if (AfxGetImagePixels(nID, nSize, 96 * nScale, image) && image.m_nLogicalWidth > 0 &&
            image.m_pixels.size() == static_cast<std::size_t>(image.m_nWidth) *
                                         static_cast<std::size_t>(image.m_nHeight))
            it->second = ToPixmap(std::move(image));
    }
    return it->second;
}

void QtPrepareImages(int nScale)
{
    for (int nID : AfxGetWarmImageIDs())
        QtImagePixmap(nID, 0, nScale);
}

QIcon QtWindowIcon(int nID)
{
    QIcon icon;
    for (int nSize : {16, 32})
        if (QPixmap pixmap = QtImagePixmap(nID, nSize, 1); !pixmap.isNull())
            icon.addPixmap(pixmap);
    return icon;
}

QImage QtGroupBoxFrameImage()
{
    // A line one pixel inside the top and left edges and along the bottom and right ones, a
    // fainter line inside it and a faint tint over the middle; the corners are rounded off by
    // two patterns, one for the top left and bottom right, one for the other two, each given
    // from its corner inwards (dx, dy) and turned half round for the opposite corner.
    constexpr int kWidth = 98, kHeight = 38;
    constexpr QRgb kClear = 0x00ffffff, kLine = 0x32757575, kInner = 0x07000000, kTint = 0x03000000;
    struct CCornerPixel {
        int m_dx, m_dy;
        QRgb m_rgbA, m_rgbB;
    };
    static const CCornerPixel kCorner[] = {
        {0, 0, 0x0d272727, 0x0c151515}, {1, 0, 0x345d5d5d, 0x37666666},
        {2, 0, 0x346c6c6c, 0x346c6c6c}, {0, 1, 0x39626262, 0x355b5b5b},
        {1, 1, 0x1f5a5a5a, 0x1e5e5e5e}, {2, 1, 0x0a000000, 0x0a000000},
        {3, 1, 0x08000000, 0x08000000}, {0, 2, 0x346c6c6c, 0x346c6c6c},
        {1, 2, 0x09000000, 0x09000000}, {1, 3, 0x08000000, 0x08000000},
    };
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(kTint);
    for (int x = 0; x < kWidth; ++x) {
        image.setPixel(x, 0, kClear);
        image.setPixel(x, 1, kLine);
        image.setPixel(x, kHeight - 1, kLine);
        image.setPixel(x, 2, kInner);
        image.setPixel(x, kHeight - 2, kInner);
    }
    for (int y = 0; y < kHeight; ++y) {
        image.setPixel(0, y, kClear);
        if (y == 0)
            continue;
        image.setPixel(1, y, kLine);
        image.setPixel(kWidth - 1, y, kLine);
        if (y > 1 && y < kHeight - 1) {
            image.setPixel(2, y, kInner);
            image.setPixel(kWidth - 2, y, kInner);
        }
    }
    for (const CCornerPixel& c : kCorner) {
        image.setPixel(1 + c.m_dx, 1 + c.m_dy, c.m_rgbA);
        image.setPixel(kWidth - 1 - c.m_dx, kHeight - 1 - c.m_dy, c.m_rgbA);
        image.setPixel(kWidth - 1 - c.m_dx, 1 + c.m_dy, c.m_rgbB);
        image.setPixel(1 + c.m_dx, kHeight - 1 - c.m_dy, c.m_rgbB);
    }
    return image;
}

bool QtPaintGroupBoxFrame(QPainter& painter, const QRect& frame)
{
    // Logical pixels must be device pixels: no scale on the way to the device.
    if (painter.deviceTransform().type() > QTransform::TxTranslate ||
        frame.width() < 2 * kFrameMargin || frame.height() < 2 * kFrameMargin)
        return false;
    static const QImage s_source = QtGroupBoxFrameImage();
    // Runs of pixels that show one column (row) of the image: 13 at most each way. The rows'
    // middle run is cut into bands: Qt's raster engine blends a fill of about a hundred lines
    // or more on its thread pool, which starts a thread for it.
    constexpr int kBand = 16;
    struct CRun {
        int m_nStart, m_nLength, m_nSource;
    };
    const auto runs = [](int nLength, int nSourceLength, int nLongest = INT_MAX) {
        std::vector<CRun> list;
        for (int i = 0; i < nLength; ++i) {
            const int nSource = FrameSource(i, nLength, nSourceLength);
            if (!list.empty() && list.back().m_nSource == nSource &&
                list.back().m_nLength < nLongest)
                ++list.back().m_nLength;
            else
                list.push_back({i, 1, nSource});
        }
        return list;
    };
    const std::vector<CRun> columns = runs(frame.width(), s_source.width());
    const std::vector<CRun> rows = runs(frame.height(), s_source.height(), kBand);
    // Each run of one colour is one fill, blended as Qt blends the image's pixel.
    for (const CRun& row : rows) {
        const auto* pLine = reinterpret_cast<const QRgb*>(s_source.constScanLine(row.m_nSource));
        for (std::size_t i = 0; i < columns.size();) {
            const QRgb rgb = pLine[columns[i].m_nSource];
            std::size_t nEnd = i + 1;
            while (nEnd < columns.size() && pLine[columns[nEnd].m_nSource] == rgb)
                ++nEnd;
            const int nRight = columns[nEnd - 1].m_nStart + columns[nEnd - 1].m_nLength;
            if (qAlpha(rgb) != 0)
                painter.fillRect(frame.left() + columns[i].m_nStart, frame.top() + row.m_nStart,
                                 nRight - columns[i].m_nStart, row.m_nLength,
                                 QColor::fromRgba(rgb));
            i = nEnd;
        }
    }
    return true;
}

QPixmap QtCacheGroupBoxFrame()
{
    static const QString s_strKey = []() -> QString {
        const QFileInfo info(QString::fromLatin1(kFrameFile));
        if (!info.exists())
            return QString();
        // A pixmap not yet loaded has no data and so asks for the plain pixmap type (0).
        return QLatin1String("qt_pixmap") % info.absoluteFilePath() %
               KeyHex(static_cast<uint>(info.lastModified().toSecsSinceEpoch())) %
               KeyHex(static_cast<quint64>(info.size())) % KeyHex(0u);
    }();
    QPixmap cached;
    if (s_strKey.isEmpty() || QPixmapCache::find(s_strKey, &cached))
        return cached;
    if (FramePixmap().isNull())
        FramePixmap() = QPixmap::fromImage(QtGroupBoxFrameImage());
    QPixmapCache::insert(s_strKey, FramePixmap());
    return FramePixmap();
}

void QtReleaseArt()
{
    ImageCache().clear();
    FramePixmap() = QPixmap();
}
