// Tests of the rendered card and icon images: sizes, palettes, symmetry and the corner index.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "artdefs.h"
#include "cardart.h"

using namespace cardart;

namespace {

// Renders card faces, the back and the icons, then checks the returned pixel buffers for size,
// opacity, palette, symmetry and the placing of the corner index. Small helpers split an ID into
// suit and rank, read single pixels and reduce an image to a colour set or an ink mask, and the
// parameterised suites apply them to lists of IDs and scales. Every test renders its own images,
// so no state passes between tests and their order is free.
std::vector<int> FaceIDs()
{
    std::vector<int> ids;
    for (int nID = kFirstFaceID; nID <= kLastFaceID; ++nID)
        ids.push_back(nID);
    return ids;
}

std::vector<int> AllIDs()
{
    std::vector<int> ids = FaceIDs();
    ids.push_back(kBackID);
    return ids;
}

// Integer division groups the IDs in runs of thirteen. With kFirstFaceID at 252, ID 264 gives 12 /
// 13 + 1 = suit 1 and 265 gives 13 / 13 + 1 = suit 2. Only face IDs give a real suit: the back,
// 305, would give 5.
int SuitOf(int nID)
{
    return (nID - kFirstFaceID) / 13 + 1;
}
// The remainder restarts at each suit: 265 gives 13 % 13 + 1 = rank 1 and 303 gives 51 % 13 + 1 =
// rank 13.
int RankOf(int nID)
{
    return (nID - kFirstFaceID) % 13 + 1;
}
bool IsCourt(int nID)
{
    return nID != kBackID && RankOf(nID) > 10;
}

// Uses EXPECT because an ASSERT macro returns no value and so cannot stand in a function that
// returns an image. After a failed render the caller still goes on with whatever the image holds.
CArtImage Card(int nID, int nScale)
{
    CArtImage image;
    EXPECT_TRUE(RenderCard(nID, nScale, image)) << nID;
    return image;
}

// Pixels lie row by row from the top. There is no bounds check, so the caller must keep nX and nY
// inside the image; the cast makes the index arithmetic run in size_t.
std::uint32_t At(const CArtImage& image, int nX, int nY)
{
    return image.m_pixels[static_cast<std::size_t>(nY) * image.m_nWidth + nX];
}

std::set<std::uint32_t> Colours(const CArtImage& image)
{
    return {image.m_pixels.begin(), image.m_pixels.end()};
}

// Reversing a row-major buffer is a half turn: the pixel at index i, position (x, y), trades
// places with index size - 1 - i, position (width - 1 - x, height - 1 - y). Comparing the first
// half with the reversed second half therefore visits each pair once.
bool IsHalfTurnSymmetric(const CArtImage& image)
{
    const auto& p = image.m_pixels;
    return std::equal(p.begin(), p.begin() + p.size() / 2, p.rbegin());
}

// The right and bottom edges are exclusive, so a box at 2 with width 3 covers columns 2, 3 and 4.
bool Inside(const CArtBox& box, int nX, int nY)
{
    return nX >= box.m_nX && nX < box.m_nX + box.m_nWidth && nY >= box.m_nY &&
           nY < box.m_nY + box.m_nHeight;
}

// The pixels of `box` as ink (true) or ground, read at 1x.
std::vector<bool> InkIn(const CArtImage& image, const CArtBox& box)
{
    std::vector<bool> ink;
    for (int y = box.m_nY; y < box.m_nY + box.m_nHeight; ++y)
        for (int x = box.m_nX; x < box.m_nX + box.m_nWidth; ++x)
            ink.push_back(At(image, x, y) != kWhite);
    return ink;
}

// The card turned by a half turn, so that its bottom-right index reads like the top-left one.
CArtImage Turned(CArtImage image)
{
    // The parameter is a copy, so the caller's image keeps its orientation.
    std::reverse(image.m_pixels.begin(), image.m_pixels.end());
    return image;
}

}  // namespace

TEST(CardArtRejects, IdsAndScalesWithoutAnImage)
{
    // IDs just outside the faces and the back at valid scales, then valid IDs at scales 0, -1, 4
    // and 100. ID 304 sits in the gap between the last face and the back.
    const std::vector<std::pair<int, int>> cases = {
        {251, 1}, {304, 1}, {306, 1},  {0, 1},   {-252, 1},  {250, 2},
        {252, 0}, {252, 4}, {305, -1}, {303, 4}, {264, 100},
    };
    for (const auto& [nID, nScale] : cases) {
        CArtImage image;
        // Stale content goes in first, so the checks below show that a refused render empties the
        // image and does not merely leave it alone.
        image.m_nWidth = 5;
        image.m_pixels.assign(5, kWhite);
        EXPECT_FALSE(RenderCard(nID, nScale, image)) << nID << " at " << nScale;
        EXPECT_EQ(image.m_nWidth, 0);
        EXPECT_EQ(image.m_nHeight, 0);
        EXPECT_TRUE(image.m_pixels.empty());
    }
}

class CCardAtScale : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(CCardAtScale, HasTheSizeAnOpaqueGroundAndTheOutline)
{
    const auto [nID, nScale] = GetParam();
    const CArtImage image = Card(nID, nScale);
    // The size checks are fatal because the pixel reads further down index straight into the
    // buffer.
    ASSERT_EQ(image.m_nWidth, kCardWidth * nScale);
    ASSERT_EQ(image.m_nHeight, kCardHeight * nScale);
    ASSERT_EQ(image.m_pixels.size(), static_cast<std::size_t>(image.m_nWidth) * image.m_nHeight);
    for (std::uint32_t nPixel : image.m_pixels)
        ASSERT_EQ(nPixel >> 24, 0xFFu);
    // The outline takes the suit's ink on number cards, but is black on courts and on the back.
    // The back must be tested first, since SuitOf has no real suit for it.
    const std::uint32_t nInk = nID == kBackID || IsCourt(nID) ? kBlack : SuitInk(SuitOf(nID));
    const int nMid = image.m_nWidth / 2;
    // Rounded corners leave the very corner white; the outline runs along each edge.
    EXPECT_EQ(At(image, 0, 0), kWhite);
    EXPECT_EQ(At(image, image.m_nWidth - 1, image.m_nHeight - 1), kWhite);
    EXPECT_EQ(At(image, nMid, 0), nInk);
    EXPECT_EQ(At(image, 0, image.m_nHeight / 2 + 1), nInk);
    EXPECT_EQ(At(image, image.m_nWidth - 1, image.m_nHeight / 2 + 1), nInk);
    EXPECT_EQ(At(image, nMid, image.m_nHeight - 1), nInk);
    // The outline must have ended by this row, which is row 2 at scale 1 and row 6 at scale 3.
    EXPECT_EQ(At(image, nMid, 2 * nScale), kWhite);
}

INSTANTIATE_TEST_SUITE_P(AllCards, CCardAtScale,
                         testing::Combine(testing::ValuesIn(AllIDs()), testing::Values(1, 2, 3)));

class CCardAt1x : public testing::TestWithParam<int> {};

// Runs at scale 1 only, because the larger cards are antialiased and blend ink with ground into
// colours outside the palette.
TEST_P(CCardAt1x, KeepsToItsPalette)
{
    const int nID = GetParam();
    const std::set<std::uint32_t> colours = Colours(Card(nID, 1));
    if (IsCourt(nID)) {
        for (std::uint32_t nColour : colours)
            EXPECT_NE(std::find(kPalette16.begin(), kPalette16.end(), nColour), kPalette16.end())
                << std::hex << nColour;
        EXPECT_GE(colours.size(), 6u) << "a court figure is drawn in colour";
    } else {
        const std::uint32_t nInk = nID == kBackID ? kBlack : SuitInk(SuitOf(nID));
        // Set equality works both ways: a third colour fails, and so does an image in which the
        // ink is missing.
        EXPECT_EQ(colours, (std::set<std::uint32_t>{kWhite, nInk}));
    }
}

INSTANTIATE_TEST_SUITE_P(AllCards, CCardAt1x, testing::ValuesIn(AllIDs()));

class CFaceAt1x : public testing::TestWithParam<int> {};

// Both indices hold the rank glyph in its box and the suit sign in its box, and nothing else.
TEST_P(CFaceAt1x, CornerIndicesStayInTheirBoxes)
{
    const int nID = GetParam();
    const CArtImage image = Card(nID, 1);
    // The turned copy brings the bottom-right index under the same top-left boxes, so one set of
    // checks serves both corners.
    for (const CArtImage& view : {image, Turned(image)}) {
        for (int y = kIndexArea.m_nY; y < kIndexArea.m_nY + kIndexArea.m_nHeight; ++y)
            for (int x = kIndexArea.m_nX; x < kIndexArea.m_nX + kIndexArea.m_nWidth; ++x) {
                if (!Inside(kRankBox, x, y) && !Inside(kSuitBox, x, y)) {
                    ASSERT_EQ(At(view, x, y), kWhite) << "stray ink at " << x << "," << y;
                }
            }
        const std::vector<bool> rank = InkIn(view, kRankBox), suit = InkIn(view, kSuitBox);
        // Lower bounds on ink pixels catch a glyph or sign that is missing or nearly so, which the
        // stray ink check above would let through.
        EXPECT_GE(std::count(rank.begin(), rank.end(), true), 12);
        EXPECT_GE(std::count(suit.begin(), suit.end(), true), 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, CFaceAt1x, testing::ValuesIn(FaceIDs()));

// The index tells every card of a suit apart by its glyph, and a suit by its sign, alike on all
// cards of that suit and in both colours.
TEST(CardArtIndex, GlyphsNameTheRankAndSignsTheSuit)
{
    // Ranks and suits count from 1, so each table has one spare entry at index 0.
    std::vector<std::vector<bool>> glyphs(14), signs(5);
    for (int nID = kFirstFaceID; nID <= kLastFaceID; ++nID) {
        const CArtImage image = Card(nID, 1);
        // The masks record ink or ground but not the colour, so a glyph drawn in two different
        // inks still compares equal.
        const std::vector<bool> glyph = InkIn(image, kRankBox), sign = InkIn(image, kSuitBox);
        std::vector<bool>& knownGlyph = glyphs[static_cast<std::size_t>(RankOf(nID))];
        std::vector<bool>& knownSign = signs[static_cast<std::size_t>(SuitOf(nID))];
        // The first card of a rank or suit supplies the pattern that all later ones must match.
        if (knownGlyph.empty())
            knownGlyph = glyph;
        if (knownSign.empty())
            knownSign = sign;
        EXPECT_EQ(glyph, knownGlyph) << "rank glyph differs on card " << nID;
        EXPECT_EQ(sign, knownSign) << "suit sign differs on card " << nID;
    }
    // Skips the spare entry, whose empty mask would otherwise count as a fourteenth glyph.
    EXPECT_EQ(std::set<std::vector<bool>>(glyphs.begin() + 1, glyphs.end()).size(), 13u);
    EXPECT_EQ(std::set<std::vector<bool>>(signs.begin() + 1, signs.end()).size(), 4u);
}

TEST(CardArtDeck, AllImagesDiffer)
{
    for (int nScale = 1; nScale <= kMaxScale; ++nScale) {
        std::set<std::vector<std::uint32_t>> images;
        for (int nID : AllIDs())
            images.insert(Card(nID, nScale).m_pixels);
        // Identical buffers collapse in the set, so 53 entries mean that the 52 faces and the back
        // all differ.
        EXPECT_EQ(images.size(), 53u) << "at scale " << nScale;
    }
}

// A pattern that a half turn maps onto itself: twos, fours and tens of every suit, every diamond
// but the seven (the diamond is itself symmetric), the courts, and the back.
std::vector<int> SymmetricIDs()
{
    std::vector<int> ids = {kBackID};
    for (int nID = kFirstFaceID; nID <= kLastFaceID; ++nID) {
        const int nRank = RankOf(nID);
        const bool bDiamond = SuitOf(nID) == 2;
        // Yields 31 IDs: the back, six ranks in each of four suits, and six further diamonds (1,
        // 3, 5, 6, 8 and 9).
        if (nRank == 2 || nRank == 4 || nRank == 10 || nRank > 10 || (bDiamond && nRank != 7))
            ids.push_back(nID);
    }
    return ids;
}

class CSymmetricCard : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(CSymmetricCard, IsExactUnderAHalfTurn)
{
    const auto [nID, nScale] = GetParam();
    EXPECT_TRUE(IsHalfTurnSymmetric(Card(nID, nScale)));
}

INSTANTIATE_TEST_SUITE_P(Patterns, CSymmetricCard,
                         testing::Combine(testing::ValuesIn(SymmetricIDs()),
                                          testing::Values(1, 2, 3)));

// Upright centre pips and the seven's odd pip break the symmetry; a test that cannot tell would
// pass any image.
TEST(CardArtSymmetry, UprightCentrePipsAreNotMirrored)
{
    // By RankOf and SuitOf these are the ace, three, seven and nine of suit 1 (252, 254, 258,
    // 260), the threes of suits 3 and 4 (280, 293) and the ace of suit 4 (291); none is a diamond.
    for (int nID : {252, 254, 258, 280, 293, 260, 291})
        EXPECT_FALSE(IsHalfTurnSymmetric(Card(nID, 1))) << nID;
}

TEST(IconArt, PixelArtSizesKeepToThePalette)
{
    for (int nSize : {16, 32}) {
        CArtImage image;
        ASSERT_TRUE(RenderIcon(nSize, image));
        ASSERT_EQ(image.m_nWidth, nSize);
        ASSERT_EQ(image.m_nHeight, nSize);
        ASSERT_EQ(image.m_pixels.size(), static_cast<std::size_t>(nSize * nSize));
        const std::set<std::uint32_t> colours = Colours(image);
        for (std::uint32_t nColour : colours)
            EXPECT_NE(std::find(kPalette16.begin(), kPalette16.end(), nColour), kPalette16.end())
                << std::hex << nColour;
        // A floor on the number of colours, since a flat or two-colour image would also keep to
        // the palette.
        EXPECT_GE(colours.size(), 4u);
    }
}

// The install icons are the smooth design at their size: opaque, and at 192 the same pixels as
// the hicolor rendering would give.
TEST(IconArt, InstallIconsAndRejectedSizes)
{
    for (int nSize : {192, 512}) {
        CArtImage image;
        ASSERT_TRUE(RenderInstallIcon(nSize, image)) << nSize;
        EXPECT_EQ(image.m_nWidth, nSize);
        EXPECT_EQ(image.m_nHeight, nSize);
        for (std::uint32_t nPixel : image.m_pixels)
            ASSERT_EQ(nPixel >> 24, 0xFFu);
    }
    CArtImage install, smooth;
    ASSERT_TRUE(RenderInstallIcon(192, install));
    // 192 is a size both renderers accept; RenderIcon refuses 512, so the larger install icon has
    // no counterpart to compare with.
    ASSERT_TRUE(RenderIcon(192, smooth));
    EXPECT_TRUE(install.m_pixels == smooth.m_pixels);
    // Includes 48 and 256, which RenderIcon accepts, and the direct neighbours 191, 511 and 513,
    // so a request is refused and not rounded to a supported size.
    for (int nSize : {0, 16, 32, 48, 191, 256, 511, 513, 1024}) {
        CArtImage image;
        image.m_nWidth = 3;
        EXPECT_FALSE(RenderInstallIcon(nSize, image)) << nSize;
        EXPECT_EQ(image.m_nWidth, 0);
        EXPECT_TRUE(image.m_pixels.empty());
    }
}

TEST(IconArt, SmoothSizesAndRejectedSizes)
{
    // Both ends of the smooth range, 48 and 256, and sizes between them; 100 shows that a size
    // need not be a power of two.
    for (int nSize : {48, 64, 100, 128, 256}) {
        CArtImage image;
        ASSERT_TRUE(RenderIcon(nSize, image)) << nSize;
        EXPECT_EQ(image.m_nWidth, nSize);
        EXPECT_EQ(image.m_nHeight, nSize);
        for (std::uint32_t nPixel : image.m_pixels)
            ASSERT_EQ(nPixel >> 24, 0xFFu);
    }
    // 47 and 257 fix the limits of the smooth range, while 15, 17, 31 and 33 show that pixel art
    // exists at exactly 16 and 32.
    for (int nSize : {-16, 0, 1, 15, 17, 24, 31, 33, 47, 257, 512}) {
        CArtImage image;
        image.m_nWidth = 3;
        EXPECT_FALSE(RenderIcon(nSize, image)) << nSize;
        EXPECT_EQ(image.m_nWidth, 0);
        EXPECT_TRUE(image.m_pixels.empty());
    }
}

TEST(IconArt, SvgIsAStandaloneDocumentOfTheDesign)
{
    const std::string svg = IconSvg();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u) << svg.substr(0, 80);
    EXPECT_NE(svg.find("viewBox=\"0 0 32 32\""), std::string::npos);
    EXPECT_GE(std::count(svg.begin(), svg.end(), '\n'), 3);
    EXPECT_NE(svg.find("<path"), std::string::npos);
    // Seven characters are the six of the closing tag and the final newline, so nothing may follow
    // the document.
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}
