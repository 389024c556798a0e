// The table's image source: the art library's cards and icon for a DPI, at their logical sizes.
#include "artdpi.h"
#include "cardimage.h"
#include "resource.h"
#include "tableimages.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Each row of kRows asks the table's image source for one picture by ID, size and DPI, and gives
// the pixel and logical sizes it should come back with. The test then draws the same picture
// directly through the art library and compares the pixels. Requests that find nothing must leave
// the image empty.
struct CImageRow {
    const char* m_pszName;
    int m_nID, m_nSize, m_nDpi;
    bool m_bFound;
    int m_cx, m_cy;                // pixels
    int m_nLogicalX, m_nLogicalY;  // the size it is laid out at
};

void PrintTo(const CImageRow& row, std::ostream* pOut)
{
    *pOut << row.m_pszName;
}

// Pixels are the logical size times DPI / 96: at 144 a 71 by 96 card is 106.5 wide, rounded to
// 107, and 144 high. Scaling stops at three times, so 384 gives 213 by 288, not four times. Cards
// pass size 0, while an icon needs its logical edge: 32 at 144 gives 48. ID 304 is one past the
// last face, 303.
const CImageRow kRows[] = {
    {"AceOfClubsAt1x", ResCardImageID(1), 0, 96, true, 71, 96, 71, 96},
    {"KingOfSpadesAt2x", ResCardImageID(52), 0, 192, true, 142, 192, 71, 96},
    {"BackAt150Percent", IDB_CARD_BACK, 0, 144, true, 107, 144, 71, 96},
    {"BackAbove3xIsThe3xDrawing", IDB_CARD_BACK, 0, 384, true, 213, 288, 71, 96},
    {"SmallIconAt1x", IDR_MAINFRAME, 16, 96, true, 16, 16, 16, 16},
    {"BigIconAt150Percent", IDR_MAINFRAME, 32, 144, true, 48, 48, 32, 32},
    {"EmptyCardHasNoImage", ResCardImageID(0), 0, 96, false, 0, 0, 0, 0},
    {"NoImage304", 304, 0, 96, false, 0, 0, 0, 0},
    {"BelowOneTimes", IDB_CARD_BACK, 0, 72, false, 0, 0, 0, 0},
    {"IconWithoutASize", IDR_MAINFRAME, 0, 96, false, 0, 0, 0, 0},
};

class CTableImagesTest : public testing::TestWithParam<CImageRow> {};

TEST_P(CTableImagesTest, DrawsTheArtForTheDpiAtItsLogicalSize)
{
    const CImageRow& row = GetParam();
    CImagePixels image;
    image.m_nWidth = 1;  // whatever was there goes
    ASSERT_EQ(TableImageSource().m_pfnPixels(row.m_nID, row.m_nSize, row.m_nDpi, image),
              row.m_bFound);
    // Rows that find nothing expect zeros here, so the width of 1 set above must have been cleared
    // even on failure.
    EXPECT_EQ(image.m_nWidth, row.m_cx);
    EXPECT_EQ(image.m_nHeight, row.m_cy);
    EXPECT_EQ(image.m_nLogicalWidth, row.m_nLogicalX);
    EXPECT_EQ(image.m_nLogicalHeight, row.m_nLogicalY);
    if (!row.m_bFound) {
        EXPECT_TRUE(image.m_pixels.empty());
        return;
    }
    // Pixel for pixel the art library's drawing for the DPI.
    CArtImage art;
    // The icon is drawn by its edge in pixels, already scaled, whereas a card takes the DPI and is
    // scaled by the library.
    if (row.m_nID == IDR_MAINFRAME)
        ASSERT_TRUE(RenderIconPixels(row.m_cx, art));
    else
        ASSERT_TRUE(RenderCardForDpi(row.m_nID, row.m_nDpi, art));
    EXPECT_EQ(image.m_pixels, art.m_pixels);
}

INSTANTIATE_TEST_SUITE_P(Images, CTableImagesTest, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.m_pszName); });

}  // namespace
