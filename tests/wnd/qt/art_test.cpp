// Image pixmaps: the program's image source's own pixels at the screen's scale, drawn once.
#include "qtart.h"
#include "qtwnd.h"
#include "winapp.h"

#include "cardart.h"
#include "resource.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmapCache>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Pixels of pixmap that differ from the art library's image, or -1 when the sizes differ.
int DifferingPixels(const QPixmap& pixmap, const CArtImage& art)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.size() != QSize(art.m_nWidth, art.m_nHeight))
        return -1;
    int nDiffering = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            nDiffering +=
                image.pixel(x, y) != art.m_pixels[static_cast<std::size_t>(y * art.m_nWidth + x)];
    return nDiffering;
}

TEST(QtArt, ScaleIsTheRatioRoundedUpToThree)
{
    const struct {
        qreal m_dRatio;
        int m_nScale;
    } kCases[] = {{0.5, 1}, {1.0, 1}, {1.25, 2}, {2.0, 2}, {2.5, 3}, {3.0, 3}, {4.0, 3}};
    for (const auto& c : kCases)
        EXPECT_EQ(QtArtScale(c.m_dRatio), c.m_nScale) << c.m_dRatio;
}

TEST(QtArt, CardPixmapsAreTheArtAtTheScreensScaleDrawnOnce)
{
    const int nScale = QtArtScale(qApp->devicePixelRatio());
    for (int nID : {252, 289, 303, 305}) {
        const QPixmap pixmap = QtImagePixmap(nID, 0, nScale);
        ASSERT_FALSE(pixmap.isNull()) << nID;
        EXPECT_EQ(pixmap.devicePixelRatio(), nScale);
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(71, 96));
        EXPECT_EQ(QtImagePixmap(nID, 0, nScale).cacheKey(), pixmap.cacheKey()) << "rendered again";
        // Pixel for pixel what the art library draws at this scale: never a scaled copy.
        CArtImage art;
        ASSERT_TRUE(RenderCard(nID, nScale, art));
        EXPECT_EQ(DifferingPixels(pixmap, art), 0) << nID;
    }
    EXPECT_TRUE(QtImagePixmap(304, 0, nScale).isNull());
}

TEST(QtArt, IconPixmapsAreTheArtsIconAtEverySizeAndScale)
{
    // The 16 and 32 pixel images at 1x are made with the program, the others drawn on demand:
    // both are what the art library draws.
    const struct {
        int m_nSize, m_nScale;
    } kCases[] = {{16, 1}, {32, 1}, {16, 2}, {32, 2}, {32, 3}};
    for (const auto& c : kCases) {
        const QPixmap pixmap = QtImagePixmap(IDR_MAINFRAME, c.m_nSize, c.m_nScale);
        ASSERT_FALSE(pixmap.isNull()) << c.m_nSize << " at " << c.m_nScale;
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(c.m_nSize, c.m_nSize));
        CArtImage art;
        ASSERT_TRUE(RenderIcon(c.m_nSize * c.m_nScale, art));
        EXPECT_EQ(DifferingPixels(pixmap, art), 0) << c.m_nSize << " at " << c.m_nScale;
    }
}

// An image the backend knows nothing of: 5 x 3 logical pixels, drawn 10 x 6 whatever the scale,
// its top-left pixel half transparent.
bool OddPixels(int nID, int /*nSize*/, int /*nDpi*/, CImagePixels& image)
{
    if (nID != 9001)
        return false;
    image.m_nWidth = 10;
    image.m_nHeight = 6;
    image.m_nLogicalWidth = 5;
    image.m_nLogicalHeight = 3;
    image.m_pixels.assign(60, 0xFF00FF00u);
    image.m_pixels[0] = 0x80FF0000u;
    return true;
}

TEST(QtArt, AnImageOfTheSourceIsLaidOutAtTheSizeTheSourceGivesIt)
{
    const CImageSource odd = {OddPixels, nullptr, 0};
    CWinApp* pApp = AfxGetApp();
    ASSERT_NE(pApp, nullptr);
    const CImageSource* pProgram = pApp->m_pImages;
    pApp->m_pImages = &odd;
    const QPixmap pixmap = QtImagePixmap(9001, 0, 3);
    pApp->m_pImages = pProgram;
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.devicePixelRatio(), 2.0);
    EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(5, 3));
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0x80);
    EXPECT_EQ(image.pixel(1, 0), 0xFF00FF00u);
}

TEST(QtArt, GroupBoxFrameIsTheStylesImageAndWhatQPixmapFindsForItsFile)
{
    const QString strFile =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
    const QImage style = QImageReader(strFile).read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(style.isNull());
    const QImage ours = QtGroupBoxFrameImage();
    ASSERT_EQ(ours.size(), style.size());
    int nDiffering = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            nDiffering += ours.pixel(x, y) != style.pixel(x, y);
    EXPECT_EQ(nDiffering, 0);
    // Found under the key QPixmap looks up, also after the cache has been emptied: a wrong key
    // would have QPixmap decode the file into a pixmap of its own.
    for (int nRound = 0; nRound < 2; ++nRound) {
        QPixmapCache::clear();
        const QPixmap cached = QtCacheGroupBoxFrame();
        ASSERT_FALSE(cached.isNull());
        EXPECT_EQ(QPixmap(strFile).cacheKey(), cached.cacheKey()) << nRound;
        EXPECT_EQ(QtCacheGroupBoxFrame().cacheKey(), cached.cacheKey()) << nRound;
    }
}
