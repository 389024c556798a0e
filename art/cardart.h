// Card faces, card back and application icon of the game, drawn from code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CArtImage {
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<std::uint32_t> m_pixels;  // 0xAARRGGBB, row-major, top row first, fully opaque
};

// Card image for resource id 252..303 (faces: 251 + (suit-1)*13 + rank, suits clubs, diamonds,
// hearts, spades; ranks ace..king) or 305 (the back), at integer scale 1..3: 71*s x 96*s pixels.
// Scale 1 is pixel art kept exactly to the image's palette; 2 and 3 are the same drawing rendered
// smooth (antialiased) at full resolution. Returns false and leaves `image` empty for any other
// id or scale (251 and 304 have no image).
bool RenderCard(int nID, int nScale, CArtImage& image);

// Application icon: nSize 16 or 32 gives the 16-colour pixel-art image drawn for that size; any
// other size from 48 to 256 gives a smooth rendering of the same design. False otherwise, with
// `image` left empty.
bool RenderIcon(int nSize, CArtImage& image);

// The web page's install icons, 192 or 512 pixels square: the smooth rendering of the same
// design. False for any other size, with `image` left empty.
bool RenderInstallIcon(int nSize, CArtImage& image);

// Scalable form of the icon as a standalone SVG document.
std::string IconSvg();
