// The program's image source as the backends reach it: through the application object alone.
#include "winapp.h"

#include <gtest/gtest.h>

namespace {

// A source of one 3 x 2 image, id 7, and a failure that leaves what it wrote behind.
bool FakePixels(int nID, int nSize, int nDpi, CImagePixels& image)
{
    image.m_nWidth = 3;
    image.m_nHeight = 2;
    image.m_nLogicalWidth = nSize;
    image.m_nLogicalHeight = nDpi;
    image.m_pixels.assign(6, 0xFF123456u);
    return nID == 7;
}
constexpr int kWarm[] = {7, 9};
const CImageSource kFake = {FakePixels, kWarm, 2};

TEST(CImageSourceTest, BackendsGetThePixelsTheProgramDrawsAndNothingWithoutIt)
{
    CImagePixels image;
    EXPECT_FALSE(AfxGetImagePixels(7, 1, 96, image)) << "no application object";
    EXPECT_TRUE(AfxGetWarmImageIDs().empty());
    {
        CWinApp app;
        EXPECT_FALSE(AfxGetImagePixels(7, 1, 96, image)) << "no source";
        EXPECT_TRUE(AfxGetWarmImageIDs().empty());
    }
    CWinApp app(nullptr, nullptr, &kFake);
    ASSERT_TRUE(AfxGetImagePixels(7, 32, 144, image));
    EXPECT_EQ(image.m_nWidth, 3);
    EXPECT_EQ(image.m_nLogicalWidth, 32);
    EXPECT_EQ(image.m_nLogicalHeight, 144);
    EXPECT_EQ(image.m_pixels.size(), 6u);
    EXPECT_EQ(AfxGetWarmImageIDs(), (std::vector<int>{7, 9}));
    // A failed drawing leaves nothing for the backend to show.
    EXPECT_FALSE(AfxGetImagePixels(8, 32, 144, image));
    EXPECT_EQ(image.m_nWidth, 0);
    EXPECT_TRUE(image.m_pixels.empty());
}

}  // namespace
