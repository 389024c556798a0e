// The program's images as pixels: what a backend draws for an image id, knowing nothing of it.
#pragma once

#include <cstdint>
#include <vector>

// One image as the program draws it for a display.
struct CImagePixels {
    int m_nWidth = 0;  // pixels
    int m_nHeight = 0;
    // The size it takes on the screen, in logical pixels (96 DPI): a backend lays it out at this
    // size whatever the pixels, and shows the pixels scaled to it where they are fewer or more.
    int m_nLogicalWidth = 0;
    int m_nLogicalHeight = 0;
    std::vector<std::uint32_t> m_pixels;  // 0xAARRGGBB, row-major, top row first
};

// The program's images, which it hands the window layer through its application object.
struct CImageSource {
    // Image resource nID drawn for a display of nDpi dots per inch (96 is 1x, 192 is 2x): a
    // bitmap at its own size, an icon nSize logical pixels square (nSize is unused for bitmaps).
    // The pixels are the logical size times nDpi / 96, or fewer where the program has no finer
    // drawing. False, with image empty, for an id, size or DPI it has no image for.
    bool (*m_pfnPixels)(int nID, int nSize, int nDpi, CImagePixels& image);
    // Images a backend draws ahead, before the first dialog that shows images takes input, so
    // that the first click does not pay for them: the ones every use of the program shows.
    const int* m_pWarmIDs;
    int m_nWarmIDs;
};

// Image nID from the running application's image source; false, with image empty, when there
// is no application object, it has no source, or the source has no such image.
bool AfxGetImagePixels(int nID, int nSize, int nDpi, CImagePixels& image);
// The ids to draw ahead; none without a source.
std::vector<int> AfxGetWarmImageIDs();
