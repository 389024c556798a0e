// iconsrc: writes the 16 and 32 pixel application icons as C++ arrays, so that the program shows
// its window icon at start-up without running the rasteriser for two images that never change.
// Usage: iconsrc <output file>
#include <cstdio>

#include "cardart.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: iconsrc <output file>\n");
        return 2;
    }
    std::FILE* pFile = std::fopen(argv[1], "w");
    if (!pFile) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(pFile, "// Made by iconsrc from the art library's icon drawing; not edited.\n");
    for (int nSize : {16, 32}) {
        CArtImage image;
        if (!RenderIcon(nSize, image))
            return 1;
        std::fprintf(pFile, "constexpr std::uint32_t kIcon%dPixels[%d] = {", nSize, nSize * nSize);
        for (std::size_t i = 0; i < image.m_pixels.size(); ++i)
            std::fprintf(pFile, "%s0x%08x,", i % 8 ? " " : "\n    ",
                         static_cast<unsigned>(image.m_pixels[i]));
        std::fprintf(pFile, "\n};\n");
    }
    return std::fclose(pFile) == 0 ? 0 : 1;
}
