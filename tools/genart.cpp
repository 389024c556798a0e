// genart: writes every generated art file (card BMPs, the ICO, the hicolor and web icons, the
// contact sheet) under the repository root given as its argument, byte for byte the same on every
// run.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "artdefs.h"
#include "cardart.h"

namespace {

namespace fs = std::filesystem;
using CBytes = std::vector<std::uint8_t>;
using namespace cardart;

// Renders the cards and icons through the cardart functions and packs the pixels into BMP, ICO and
// PNG bytes. Generate drives the run: an image goes from a renderer to an encoder, and the
// finished buffer goes to WriteFile. The encoders append to a CBytes buffer, largely through the
// Put helpers, so the order of the calls is the layout of the file. Sizes and offsets are
// therefore worked out before the data they describe is added. Exceptions thrown on the way reach
// main, which turns them into exit code 1.
constexpr const char* kAppID = CORVANTA_APP_ID;

// Low byte first, as BMP and ICO store numbers: 0x1234 becomes 34 12. Bits above the low 16 are
// dropped.
void Put16(CBytes& out, std::uint32_t nValue)
{
    out.push_back(static_cast<std::uint8_t>(nValue));
    out.push_back(static_cast<std::uint8_t>(nValue >> 8));
}

void Put32(CBytes& out, std::uint32_t nValue)
{
    Put16(out, nValue & 0xFFFF);
    Put16(out, nValue >> 16);
}

// High byte first, the order PNG requires for its lengths, sizes and checksums.
void PutBig32(CBytes& out, std::uint32_t nValue)
{
    for (int nShift = 24; nShift >= 0; nShift -= 8)
        out.push_back(static_cast<std::uint8_t>(nValue >> nShift));
}

// Rounds a row up to whole 32-bit words, as BMP requires. 71 pixels at 1 bit give (71 + 31) / 32 =
// 3 words, so 12 bytes, of which 9 carry pixels.
int RowBytes(int nWidth, int nBits)
{
    return (nWidth * nBits + 31) / 32 * 4;
}

// Palette index of every pixel; an image with a colour outside the palette is a drawing fault.
std::vector<int> Indices(const CArtImage& image, const std::vector<std::uint32_t>& palette)
{
    std::vector<int> indices;
    indices.reserve(image.m_pixels.size());
    for (std::uint32_t nPixel : image.m_pixels) {
        const auto it = std::find(palette.begin(), palette.end(), nPixel);
        if (it == palette.end())
            throw std::runtime_error("colour outside the palette");
        indices.push_back(static_cast<int>(it - palette.begin()));
    }
    return indices;
}

// The positive height tells readers that the rows run bottom-up, the order PutPixels uses. For an
// icon nImageBytes covers the colour rows and the mask.
void PutInfoHeader(CBytes& out, int nWidth, int nHeight, int nBits, std::uint32_t nImageBytes)
{
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(nWidth));
    Put32(out, static_cast<std::uint32_t>(nHeight));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(nBits));
    Put32(out, 0);  // BI_RGB
    Put32(out, nImageBytes);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);  // biClrUsed: the full 2^bits table follows
    Put32(out, 0);
}

// Entries are stored blue, green, red, zero. The palette must hold exactly 2^nBits colours,
// because EncodeBmp computes the pixel offset from that count.
void PutPalette(CBytes& out, const std::vector<std::uint32_t>& palette)
{
    for (std::uint32_t nColour : palette) {
        out.push_back(static_cast<std::uint8_t>(nColour));
        out.push_back(static_cast<std::uint8_t>(nColour >> 8));
        out.push_back(static_cast<std::uint8_t>(nColour >> 16));
        out.push_back(0);
    }
}

// Bottom-up rows of palette indices packed nBits to a pixel, each row padded to four bytes.
void PutPixels(CBytes& out, const std::vector<int>& indices, int nWidth, int nHeight, int nBits)
{
    const int nRow = RowBytes(nWidth, nBits);
    for (int y = nHeight - 1; y >= 0; --y) {
        CBytes row(static_cast<std::size_t>(nRow), 0);
        for (int x = 0; x < nWidth; ++x) {
            const int nBit = x * nBits;
            // The leftmost pixel takes the highest bits. At 4 bits pixel 2 starts at bit 8, so it
            // goes to byte 1 with shift 4, and pixel 3 fills the low half with shift 0. An index
            // too big for nBits would spill into its neighbour.
            const int nShift = 8 - nBits - nBit % 8;
            row[static_cast<std::size_t>(nBit / 8)] |= static_cast<std::uint8_t>(
                indices[static_cast<std::size_t>(y * nWidth + x)] << nShift);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

CBytes EncodeBmp(const CArtImage& image, const std::vector<std::uint32_t>& palette, int nBits)
{
    const std::vector<int> indices = Indices(image, palette);
    const auto nPixelBytes =
        static_cast<std::uint32_t>(RowBytes(image.m_nWidth, nBits) * image.m_nHeight);
    // File header, info header and colour table precede the pixels: 62 bytes at 1 bit, 118 at 4
    // bits.
    const std::uint32_t nOffset = 14 + 40 + 4 * (1u << nBits);
    CBytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, nOffset + nPixelBytes);
    Put32(out, 0);
    Put32(out, nOffset);
    PutInfoHeader(out, image.m_nWidth, image.m_nHeight, nBits, nPixelBytes);
    PutPalette(out, palette);
    PutPixels(out, indices, image.m_nWidth, image.m_nHeight, nBits);
    return out;
}

// One ICO image: header with the height doubled, palette, 4-bit colours, an all-clear AND mask.
CBytes EncodeIconImage(const CArtImage& image, const std::vector<std::uint32_t>& palette)
{
    // The width stands for both directions, so the image must be square.
    const int nSize = image.m_nWidth;
    const auto nXor = static_cast<std::uint32_t>(RowBytes(nSize, 4) * nSize);
    const auto nAnd = static_cast<std::uint32_t>(RowBytes(nSize, 1) * nSize);
    CBytes out;
    PutInfoHeader(out, nSize, 2 * nSize, 4, nXor + nAnd);
    PutPalette(out, palette);
    PutPixels(out, Indices(image, palette), nSize, nSize, 4);
    // A clear mask bit lets the colour pixel show, so zeros make the whole square opaque.
    out.insert(out.end(), nAnd, 0);
    return out;
}

// The two vectors run in parallel: sizes needs an entry for each image, in the same order.
CBytes EncodeIco(const std::vector<CBytes>& images, const std::vector<int>& sizes)
{
    CBytes out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(images.size()));
    // Image data starts after the 6-byte header and a 16-byte entry per image. With two images the
    // first lies at 38; if it is 32 pixels wide it takes 40 + 64 + 512 + 128 = 744 bytes, so the
    // second lies at 782.
    std::uint32_t nOffset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<std::uint8_t>(sizes[i]));
        out.push_back(static_cast<std::uint8_t>(sizes[i]));
        out.push_back(16);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 4);
        Put32(out, static_cast<std::uint32_t>(images[i].size()));
        Put32(out, nOffset);
        nOffset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const CBytes& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

// pType must have four characters. The length counts the data alone, but the checksum covers type
// and data, so the two are joined in body first.
void PutChunk(CBytes& out, const char* pType, const CBytes& data)
{
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    CBytes body(pType, pType + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBig32(out,
             static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// 8-bit RGB PNG; each row takes the filter with the smallest sum of magnitudes, and zlib runs at
// a fixed level, so the same picture always gives the same bytes.
CBytes EncodePng(const CArtImage& image)
{
    const int nW = image.m_nWidth, nH = image.m_nHeight;
    const std::size_t nStride = static_cast<std::size_t>(nW) * 3;
    CBytes raw, prev(nStride, 0), cur(nStride), best, trial(nStride);
    for (int y = 0; y < nH; ++y) {
        for (int x = 0; x < nW; ++x) {
            const std::uint32_t nPixel = image.m_pixels[static_cast<std::size_t>(y) * nW + x];
            cur[x * 3 + 0] = static_cast<std::uint8_t>(nPixel >> 16);
            cur[x * 3 + 1] = static_cast<std::uint8_t>(nPixel >> 8);
            cur[x * 3 + 2] = static_cast<std::uint8_t>(nPixel);
        }
        long nBestCost = -1;
        int nBestFilter = 0;
        for (int nFilter = 0; nFilter < 5; ++nFilter) {
            long nCost = 0;
            for (std::size_t i = 0; i < nStride; ++i) {
                // Left, above and above-left bytes of the same channel, zero beyond the edges.
                // They come from the unfiltered rows, which a decoder has rebuilt by the time it
                // needs them.
                const int a = i >= 3 ? cur[i - 3] : 0, b = prev[i], c = i >= 3 ? prev[i - 3] : 0;
                int nPred = 0;
                if (nFilter == 1)
                    nPred = a;
                if (nFilter == 2)
                    nPred = b;
                if (nFilter == 3)
                    nPred = (a + b) / 2;
                if (nFilter == 4) {
                    // The Paeth predictor picks the neighbour closest to a + b - c. For a = 10, b
                    // = 20, c = 15 the estimate is 15 and the distances are 5, 5 and 0, so c wins.
                    // Decoders repeat this choice, so the tie order a, b, c must stay.
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                              pc = std::abs(p - c);
                    nPred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                }
                trial[i] = static_cast<std::uint8_t>(cur[i] - nPred);
                // Bytes count by their distance from zero as signed values: 253 stands for -3 and
                // costs 3.
                nCost += trial[i] < 128 ? trial[i] : 256 - trial[i];
            }
            if (nBestCost < 0 || nCost < nBestCost) {
                nBestCost = nCost;
                nBestFilter = nFilter;
                best = trial;
            }
        }
        raw.push_back(static_cast<std::uint8_t>(nBestFilter));
        raw.insert(raw.end(), best.begin(), best.end());
        prev = cur;
    }
    // nPacked goes in as the room available and comes back as the length used, hence the resize
    // below.
    uLongf nPacked = compressBound(static_cast<uLong>(raw.size()));
    CBytes packed(nPacked);
    if (compress2(packed.data(), &nPacked, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib failed");
    packed.resize(nPacked);

    CBytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    CBytes header;
    PutBig32(header, static_cast<std::uint32_t>(nW));
    PutBig32(header, static_cast<std::uint32_t>(nH));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

void WriteFile(const fs::path& path, const CBytes& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

CArtImage Card(int nID, int nScale)
{
    CArtImage image;
    if (!RenderCard(nID, nScale, image))
        throw std::runtime_error("no image for card " + std::to_string(nID));
    return image;
}

// Copies without clipping, so the image must lie wholly inside the sheet at (nX, nY).
void Blit(CArtImage& sheet, const CArtImage& image, int nX, int nY)
{
    for (int y = 0; y < image.m_nHeight; ++y)
        std::copy_n(&image.m_pixels[static_cast<std::size_t>(y) * image.m_nWidth], image.m_nWidth,
                    &sheet.m_pixels[static_cast<std::size_t>(nY + y) * sheet.m_nWidth + nX]);
}

// All 53 images on felt: a row a suit, ace to king, the back beside the clubs; 1x above 2x.
CArtImage ContactSheet()
{
    constexpr int kGap = 8, kColumns = 14;
    const int nWidth = kGap + kColumns * (2 * kCardWidth + kGap);
    const int nHeight1 = kGap + 4 * (kCardHeight + kGap);
    const int nHeight2 = kGap + 4 * (2 * kCardHeight + kGap);
    CArtImage sheet;
    sheet.m_nWidth = nWidth;
    sheet.m_nHeight = nHeight1 + nHeight2;
    sheet.m_pixels.assign(static_cast<std::size_t>(sheet.m_nWidth) * sheet.m_nHeight, 0xFF1E6E3Cu);
    // Centres the 1x block in the width set by the 2x one. For cards 71 wide the sheet is 2108,
    // the block 14 * 79 - 8 = 1098, and the left edge 505.
    const int nLeft1 = (nWidth - (kColumns * (kCardWidth + kGap) - kGap)) / 2;
    for (int nScale = 1; nScale <= 2; ++nScale) {
        const int nTop = nScale == 1 ? kGap : nHeight1 + kGap;
        const int nLeft = nScale == 1 ? nLeft1 : kGap;
        const int nStepX = nScale * kCardWidth + kGap, nStepY = nScale * kCardHeight + kGap;
        for (int nSuit = 0; nSuit < 4; ++nSuit)
            for (int nRank = 0; nRank < 13; ++nRank)
                Blit(sheet, Card(kFirstFaceID + nSuit * 13 + nRank, nScale), nLeft + nRank * nStepX,
                     nTop + nSuit * nStepY);
        Blit(sheet, Card(kBackID, nScale), nLeft + 13 * nStepX, nTop);
    }
    return sheet;
}

void Generate(const fs::path& root)
{
    const std::vector<std::uint32_t> palette16(kPalette16.begin(), kPalette16.end());
    for (int nID = kFirstFaceID; nID <= kBackID; ++nID) {
        if (nID == kBackID - 1)
            continue;
        const CArtImage image = Card(nID, 1);
        // Face ids run in blocks of 13 per suit, ace to king, so remainders 10 to 12 are the court
        // cards. Offset 25 gives remainder 12 and suit 25 / 13 + 1 = 2, the king of diamonds.
        const bool bCourt = nID != kBackID && (nID - kFirstFaceID) % 13 >= 10;
        const std::uint32_t nInk = nID == kBackID ? kBlack : SuitInk((nID - kFirstFaceID) / 13 + 1);
        // Cards stored at 1 bit may hold only white and their one ink; a third colour makes
        // Indices throw.
        const CBytes bmp =
            bCourt ? EncodeBmp(image, palette16, 4) : EncodeBmp(image, {kWhite, nInk}, 1);
        WriteFile(root / "res" / "cards" / (std::to_string(nID) + ".bmp"), bmp);
    }

    std::vector<CBytes> icoImages;
    // This order must match the {32, 16} given to EncodeIco below.
    for (int nSize : {32, 16}) {
        CArtImage icon;
        RenderIcon(nSize, icon);
        icoImages.push_back(EncodeIconImage(icon, palette16));
    }
    WriteFile(root / "res" / "corvanta.ico", EncodeIco(icoImages, {32, 16}));

    const fs::path hicolor = root / "res" / "icons" / "hicolor";
    // RenderIcon accepts 16, 32 and 48 to 256. For another size, such as 24, it returns false with
    // an empty image.
    for (int nSize : {16, 32, 48, 64, 128, 256}) {
        CArtImage icon;
        RenderIcon(nSize, icon);
        const std::string size = std::to_string(nSize);
        WriteFile(hicolor / (size + "x" + size) / "apps" / (std::string(kAppID) + ".png"),
                  EncodePng(icon));
    }
    // The web page's install icons, the sizes a web app manifest asks for.
    for (int nSize : {192, 512}) {
        CArtImage icon;
        RenderInstallIcon(nSize, icon);
        WriteFile(root / "res" / "icons" / "web" / ("icon-" + std::to_string(nSize) + ".png"),
                  EncodePng(icon));
    }
    const std::string svg = IconSvg();
    WriteFile(hicolor / "scalable" / "apps" / (std::string(kAppID) + ".svg"),
              CBytes(svg.begin(), svg.end()));

    WriteFile(root / "docs" / "cards.png", EncodePng(ContactSheet()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: genart REPOSITORY_ROOT\n");
        return 2;
    }
    try {
        // Files are written one by one, so an error leaves the ones finished before it in place.
        Generate(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "genart: %s\n", e.what());
        return 1;
    }
    return 0;
}
