// The smooth 2x and 3x cards against reference renderings made before the rasteriser measured
// exact areas: the same drawings, apart from antialiasing.
#include <gtest/gtest.h>
#include <lzma.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>
#include <vector>

#include "artdefs.h"
#include "cardart.h"

using namespace cardart;

namespace {

// The reference measured each pixel's share on eight rows across it, exact along each row. An
// edge's exact share of a pixel differs from that by at most half a row, a sixteenth of the
// pixel: 16 of the 255 steps of a channel between ink and ground.
constexpr int kTolerance = 16;

// tests/art/data/smooth-cards.xz: for scale 2 and then 3, for ids 252..303 and then 305, the
// image's red, green and blue planes, rows top first.
const std::vector<std::uint8_t>& Reference()
{
    static const std::vector<std::uint8_t> s_planes = [] {
        std::ifstream file(std::filesystem::path(ART_SOURCE_ROOT) /
                               "tests/art/data/smooth-cards.xz",
                           std::ios::binary);
        const std::vector<std::uint8_t> packed{std::istreambuf_iterator<char>(file),
                                               std::istreambuf_iterator<char>()};
        std::size_t nSize = 0;
        for (int nScale : {2, 3})
            nSize += 53u * 3 * kCardWidth * nScale * kCardHeight * nScale;
        std::vector<std::uint8_t> planes(nSize);
        std::uint64_t nMemLimit = UINT64_MAX;
        std::size_t nIn = 0, nOut = 0;
        if (lzma_stream_buffer_decode(&nMemLimit, 0, nullptr, packed.data(), &nIn, packed.size(),
                                      planes.data(), &nOut, planes.size()) != LZMA_OK ||
            nOut != planes.size())
            planes.clear();
        return planes;
    }();
    return s_planes;
}

std::vector<int> AllIDs()
{
    std::vector<int> ids;
    for (int nID = kFirstFaceID; nID <= kLastFaceID; ++nID)
        ids.push_back(nID);
    ids.push_back(kBackID);
    return ids;
}

// The reference image of nID at nScale, as 0xFFRRGGBB pixels.
std::vector<std::uint32_t> ReferenceImage(int nID, int nScale)
{
    const std::size_t nPixels =
        static_cast<std::size_t>(kCardWidth * nScale) * kCardHeight * nScale;
    const std::size_t nIndex = nID == kBackID ? 52 : static_cast<std::size_t>(nID - kFirstFaceID);
    const std::size_t nAfter2x = 53u * 3 * (kCardWidth * 2) * (kCardHeight * 2);
    const std::size_t nStart = (nScale == 3 ? nAfter2x : 0) + nIndex * 3 * nPixels;
    const std::uint8_t* pPlanes = Reference().data() + nStart;
    std::vector<std::uint32_t> pixels(nPixels);
    for (std::size_t i = 0; i < nPixels; ++i)
        pixels[i] =
            0xFF000000u | pPlanes[i] << 16 | pPlanes[nPixels + i] << 8 | pPlanes[2 * nPixels + i];
    return pixels;
}

struct CWorst {
    int m_nDiff = 0;
    std::size_t m_nAt = 0;
};

// The largest difference in any channel between two images of one size, and where it is.
CWorst WorstDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    CWorst worst;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int nShift : {0, 8, 16}) {
            const int nDiff = std::abs(static_cast<int>((a[i] >> nShift) & 0xFF) -
                                       static_cast<int>((b[i] >> nShift) & 0xFF));
            if (nDiff > worst.m_nDiff)
                worst = {nDiff, i};
        }
    return worst;
}

class CSmoothCard : public testing::TestWithParam<std::tuple<int, int>> {};

}  // namespace

TEST_P(CSmoothCard, MatchesTheReferenceWithinAntialiasing)
{
    const auto [nID, nScale] = GetParam();
    ASSERT_FALSE(Reference().empty()) << "reference renderings missing or damaged";
    CArtImage image;
    ASSERT_TRUE(RenderCard(nID, nScale, image));
    const std::vector<std::uint32_t> reference = ReferenceImage(nID, nScale);
    ASSERT_EQ(image.m_pixels.size(), reference.size());
    const CWorst worst = WorstDifference(image.m_pixels, reference);
    EXPECT_LE(worst.m_nDiff, kTolerance)
        << "at " << worst.m_nAt % image.m_nWidth << "," << worst.m_nAt / image.m_nWidth;
    // The tolerance still tells a drawing from the same drawing one pixel to the side.
    std::vector<std::uint32_t> shifted(reference.size(), kWhite);
    for (std::size_t i = 1; i < reference.size(); ++i)
        shifted[i] = reference[i - 1];
    EXPECT_GT(WorstDifference(image.m_pixels, shifted).m_nDiff, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(AllCards, CSmoothCard,
                         testing::Combine(testing::ValuesIn(AllIDs()), testing::Values(2, 3)));
