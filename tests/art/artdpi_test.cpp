// Card images and the icon for a DPI: the art library's own drawings, averaged down in between.
#include "artdpi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Takes the pixels by value and moves them on, so a case can list them as a braced literal, row
// after row.
CArtImage Image(int cx, int cy, std::vector<std::uint32_t> pixels)
{
    return CArtImage{cx, cy, std::move(pixels)};
}

TEST(CardScale, CardSizeFollowsTheDpiToTheNearestPixel)
{
    // The expected sizes are size * DPI / 96 to the nearest pixel: at 120 DPI 71 becomes 88.75 and
    // so 89, at 168 DPI 124.25 gives 124, and at 144 DPI the exact half 106.5 goes up to 107. The
    // height of 96 comes out as the DPI itself.
    struct CAse {
        int m_nDpi, m_cx, m_cy;
    };
    for (const CAse& c : {CAse{96, 71, 96}, CAse{120, 89, 120}, CAse{144, 107, 144},
                          CAse{168, 124, 168}, CAse{192, 142, 192}, CAse{288, 213, 288}}) {
        EXPECT_EQ(CardPixels(71, c.m_nDpi), c.m_cx) << c.m_nDpi;
        EXPECT_EQ(CardPixels(96, c.m_nDpi), c.m_cy) << c.m_nDpi;
        CArtImage image;
        ASSERT_TRUE(RenderCardForDpi(252, c.m_nDpi, image)) << c.m_nDpi;
        EXPECT_EQ(image.m_nWidth, c.m_cx) << c.m_nDpi;
        EXPECT_EQ(image.m_nHeight, c.m_cy) << c.m_nDpi;
        EXPECT_EQ(image.m_pixels.size(), static_cast<std::size_t>(c.m_cx * c.m_cy)) << c.m_nDpi;
    }
}

TEST(CardScale, WholeScalesAreTheLibrarysDrawingsUntouched)
{
    // At 96, 192 and 288 DPI the scale is a whole number, so the pixels must equal RenderCard's
    // exactly, with no averaging in between.
    for (int nID : {252, 264, 277, 303, 305}) {
        for (int nScale : {1, 2, 3}) {
            CArtImage drawn, forDpi;
            ASSERT_TRUE(RenderCard(nID, nScale, drawn));
            ASSERT_TRUE(RenderCardForDpi(nID, 96 * nScale, forDpi));
            EXPECT_EQ(forDpi.m_pixels, drawn.m_pixels) << nID << " at " << nScale;
        }
    }
}

TEST(CardScale, BetweenScalesTheNextDrawingUpIsAveragedDown)
{
    // 144 DPI is a scale of 1.5, so the drawing at 2 (142 x 192) is the source that gets shrunk to
    // 107 x 144.
    CArtImage drawn, forDpi;
    ASSERT_TRUE(RenderCard(305, 2, drawn));
    ASSERT_TRUE(RenderCardForDpi(305, 144, forDpi));
    EXPECT_EQ(forDpi.m_pixels, ShrinkImage(drawn, 107, 144).m_pixels);
}

TEST(CardScale, NoImageBelow96DpiOrForIdsWithoutOne)
{
    CArtImage image;
    // These ids sit right beside 252, 303 and 305, which do have images. The DPI here is a valid
    // one, so only the id can cause the refusal; the 72 DPI call below turns that round.
    for (int nID : {251, 304, 306}) {
        EXPECT_FALSE(RenderCardForDpi(nID, 144, image)) << nID;
        EXPECT_TRUE(image.m_pixels.empty());
    }
    EXPECT_FALSE(RenderCardForDpi(252, 72, image));
    EXPECT_TRUE(image.m_pixels.empty());
}

TEST(CardScale, ShrinkingAveragesEachTargetPixelsArea)
{
    struct CAse {
        const char* m_pszWhat;
        CArtImage m_src;
        int m_cx, m_cy;
        std::vector<std::uint32_t> m_want;
    };
    const std::uint32_t W = 0xFFFFFFFFu, K = 0xFF000000u;
    // Means round half up: two white and two black pixels give 127.5, stored as 0x80. In the row
    // case the second target covers half a white pixel and one black one, 127.5 / 1.5 = 85 = 0x55.
    const CAse cases[] = {
        {"same size is a copy", Image(2, 1, {W, K}), 2, 1, {W, K}},
        {"two to one is the mean", Image(2, 2, {W, K, K, W}), 1, 1, {0xFF808080u}},
        // Three pixels to two: each target takes one whole source pixel and half the middle one.
        {"three to two weighs the shared pixel half",
         Image(3, 1, {W, K, 0xFF000000u}),
         2,
         1,
         {0xFFAAAAAAu, K}},
        {"channels stay apart", Image(2, 1, {0xFFFF0000u, 0xFF0000FFu}), 1, 1, {0xFF800080u}},
        {"rows too", Image(1, 3, {W, W, K}), 1, 2, {W, 0xFF555555u}},
    };
    for (const CAse& c : cases) {
        const CArtImage out = ShrinkImage(c.m_src, c.m_cx, c.m_cy);
        EXPECT_EQ(out.m_nWidth, c.m_cx) << c.m_pszWhat;
        EXPECT_EQ(out.m_nHeight, c.m_cy) << c.m_pszWhat;
        EXPECT_EQ(out.m_pixels, c.m_want) << c.m_pszWhat;
    }
}

TEST(CardScale, IconIsTheDrawingOfItsSizeOrTheNextOneUpAveragedDown)
{
    // Sizes 20 and 24 come from the 48 pixel drawing, not from the 32 pixel one.
    const struct {
        int m_nPixels;
        int m_nDrawn;  // the drawing it is, or is averaged down from; 0 for none
    } cases[] = {{16, 16}, {32, 32},   {24, 48},   {20, 48}, {48, 48},
                 {64, 64}, {256, 256}, {300, 256}, {15, 0}};
    for (const auto& c : cases) {
        CArtImage icon;
        ASSERT_EQ(RenderIconPixels(c.m_nPixels, icon), c.m_nDrawn != 0) << c.m_nPixels;
        if (!c.m_nDrawn) {
            EXPECT_TRUE(icon.m_pixels.empty());
            continue;
        }
        CArtImage drawn;
        ASSERT_TRUE(RenderIcon(c.m_nDrawn, drawn));
        // Icons are not enlarged: a request for 300 gives the 256 pixel drawing, and the result
        // reports 256 as its size.
        const int nSize = std::min(c.m_nPixels, c.m_nDrawn);
        const CArtImage want = nSize == c.m_nDrawn ? drawn : ShrinkImage(drawn, nSize, nSize);
        EXPECT_EQ(icon.m_nWidth, nSize) << c.m_nPixels;
        EXPECT_EQ(icon.m_nHeight, nSize) << c.m_nPixels;
        EXPECT_EQ(icon.m_pixels, want.m_pixels) << c.m_nPixels;
    }
}

}  // namespace
