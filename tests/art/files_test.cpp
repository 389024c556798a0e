// Tests of the generated files: regeneration gives the committed bytes, and the BMP, ICO and PNG
// files hold the rendered images in the layouts the resource compiler and the desktop expect.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "artdefs.h"
#include "cardart.h"

using namespace cardart;
namespace fs = std::filesystem;

namespace {

using CBytes = std::vector<std::uint8_t>;

// Root of the source tree, set by the build; the committed files are read from below it, wherever
// the test is started.
const fs::path kRoot = ART_SOURCE_ROOT;
constexpr const char* kAppID = CORVANTA_APP_ID;

// A file that cannot be opened reads as an empty vector, without an error, so callers have to
// check the size or the content themselves.
CBytes ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// at() throws when a file is too short, which ends the test as a failure instead of reading past
// the end.
std::uint32_t Le16(const CBytes& b, std::size_t n)
{
    return b.at(n) | b.at(n + 1) << 8;
}
std::uint32_t Le32(const CBytes& b, std::size_t n)
{
    return Le16(b, n) | Le16(b, n + 2) << 16;
}
// PNG stores its numbers high byte first. The top byte is made unsigned before the shift, because
// a value of 0x80 or more moved up 24 places would reach the sign bit of an int.
std::uint32_t Be32(const CBytes& b, std::size_t n)
{
    return static_cast<std::uint32_t>(b.at(n)) << 24 | b.at(n + 1) << 16 | b.at(n + 2) << 8 |
           b.at(n + 3);
}

// Every file genart writes, relative to the repository root.
std::vector<fs::path> GeneratedFiles()
{
    // This list must be kept in step with genart: the regeneration test compares its length with
    // the number of files written, and then each file by name.
    std::vector<fs::path> files;
    // The id just below the back has no image, so the loops over card ids step over it.
    for (int nID = kFirstFaceID; nID <= kBackID; ++nID)
        if (nID != kBackID - 1)
            files.push_back(fs::path("res/cards") / (std::to_string(nID) + ".bmp"));
    files.emplace_back("res/corvanta.ico");
    for (int nSize : {16, 32, 48, 64, 128, 256}) {
        const std::string size = std::to_string(nSize);
        files.push_back(fs::path("res/icons/hicolor") / (size + "x" + size) / "apps" /
                        (std::string(kAppID) + ".png"));
    }
    files.push_back(fs::path("res/icons/hicolor/scalable/apps") / (std::string(kAppID) + ".svg"));
    for (int nSize : {192, 512})
        files.push_back(fs::path("res/icons/web") / ("icon-" + std::to_string(nSize) + ".png"));
    files.emplace_back("docs/cards.png");
    return files;
}

// The pixels of a BITMAPINFOHEADER image at nOffset: bottom-up rows, padded to four bytes, read
// through the palette that follows the header.
CArtImage DecodeDib(const CBytes& bytes, std::size_t nOffset, int nHeightDivisor)
{
    // nOffset is where the 40 byte header starts, so these reads are relative to it. An icon image
    // states twice its height, colours plus mask, and is read with a divisor of 2; a plain bitmap
    // uses 1.
    const int nWidth = static_cast<int>(Le32(bytes, nOffset + 4));
    const int nHeight = static_cast<int>(Le32(bytes, nOffset + 8)) / nHeightDivisor;
    const int nBits = static_cast<int>(Le16(bytes, nOffset + 14));
    // The palette is taken to be full, with four bytes for each of the 2^nBits colours: 8 bytes at
    // one bit, 64 at four bits.
    const std::size_t nPalette = nOffset + 40, nPixels = nPalette + 4 * (std::size_t{1} << nBits);
    // Rows are rounded up to whole 32 bit units: 71 pixels at one bit need 3 units or 12 bytes, at
    // four bits 284 bits need 9 units or 36 bytes.
    const std::size_t nRow = static_cast<std::size_t>((nWidth * nBits + 31) / 32 * 4);
    CArtImage image;
    image.m_nWidth = nWidth;
    image.m_nHeight = nHeight;
    for (int y = 0; y < nHeight; ++y) {
        const std::size_t nRowStart = nPixels + nRow * static_cast<std::size_t>(nHeight - 1 - y);
        for (int x = 0; x < nWidth; ++x) {
            const int nByte = bytes.at(nRowStart + static_cast<std::size_t>(x * nBits / 8));
            // The leftmost pixel is in the highest bits of its byte. At four bits x = 0 shifts by
            // 4 and x = 1 by 0; at one bit x = 10 is in byte 1 and shifts by 5.
            const int nIndex = (nByte >> (8 - nBits - x * nBits % 8)) & ((1 << nBits) - 1);
            const std::size_t nEntry = nPalette + 4 * static_cast<std::size_t>(nIndex);
            // Palette entries are stored blue, green, red, unused; the pixel becomes opaque ARGB,
            // the form the renderer's pixels have.
            image.m_pixels.push_back(0xFF000000u | bytes.at(nEntry + 2) << 16 |
                                     bytes.at(nEntry + 1) << 8 | bytes.at(nEntry));
        }
    }
    return image;
}

// An 8-bit RGB PNG as written by genart: IHDR, one IDAT, IEND, with any of the five row filters.
CArtImage DecodePng(const CBytes& bytes)
{
    // Gives an image without pixels when the signature is wrong or the data does not unpack, so
    // the callers' comparison with a rendered image fails.
    CArtImage image;
    const CBytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || CBytes(bytes.begin(), bytes.begin() + 8) != signature)
        return image;
    CBytes packed;
    // A chunk is a length, a type, the data and a CRC. The three fields of four bytes make up the
    // 12 added to the data length here and in the step at the end.
    for (std::size_t n = 8; n + 12 <= bytes.size();) {
        const std::uint32_t nLength = Be32(bytes, n);
        const std::string type(bytes.begin() + static_cast<long>(n) + 4,
                               bytes.begin() + static_cast<long>(n) + 8);
        // The CRC covers the type and the data but not the length field, hence the start at n + 4
        // and the four extra bytes.
        const std::uint32_t nCrc = crc32(0, &bytes[n + 4], nLength + 4);
        EXPECT_EQ(Be32(bytes, n + 8 + nLength), nCrc) << type;
        if (type == "IHDR") {
            image.m_nWidth = static_cast<int>(Be32(bytes, n + 8));
            image.m_nHeight = static_cast<int>(Be32(bytes, n + 12));
            // Eight bits per channel and colour type 2, plain RGB: the unpacking below counts on
            // three bytes per pixel.
            EXPECT_EQ(bytes[n + 16], 8);
            EXPECT_EQ(bytes[n + 17], 2);
        } else if (type == "IDAT") {
            packed.insert(packed.end(), bytes.begin() + static_cast<long>(n) + 8,
                          bytes.begin() + static_cast<long>(n + 8 + nLength));
        }
        n += 12 + nLength;
    }
    const std::size_t nStride = static_cast<std::size_t>(image.m_nWidth) * 3;
    // Each row is preceded by one byte that names its filter.
    CBytes raw((nStride + 1) * static_cast<std::size_t>(image.m_nHeight));
    uLongf nRaw = raw.size();
    // uncompress sets nRaw to the number of bytes it produced, so data that ends too early is
    // refused as well as data that is damaged.
    if (uncompress(raw.data(), &nRaw, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        nRaw != raw.size())
        return {};
    // The row above the first one counts as all zero, as the PNG filters define it.
    CBytes prev(nStride, 0), cur(nStride);
    for (int y = 0; y < image.m_nHeight; ++y) {
        const std::uint8_t* pRow = &raw[static_cast<std::size_t>(y) * (nStride + 1)];
        for (std::size_t i = 0; i < nStride; ++i) {
            // a is the same channel of the pixel to the left, b the one above and c the one above
            // left. They are taken from rows already decoded, not from the filtered bytes, and the
            // left ones are zero at the edge.
            const int a = i >= 3 ? cur[i - 3] : 0, b = prev[i], c = i >= 3 ? prev[i - 3] : 0;
            int nPred = 0;
            switch (pRow[0]) {
            case 1:
                nPred = a;
                break;
            case 2:
                nPred = b;
                break;
            case 3:
                nPred = (a + b) / 2;
                break;
            case 4: {
                // The Paeth filter picks the neighbour closest to a + b - c, with ties going to a,
                // then b. For a = 10, b = 20, c = 10 the estimate is 20, so b is chosen.
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                          pc = std::abs(p - c);
                nPred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                break;
            }
            // Filter 0 stores the bytes as they are, so the prediction stays 0.
            default:
                break;
            }
            // The sum wraps at 256, as the format requires: 200 + 100 gives 44.
            cur[i] = static_cast<std::uint8_t>(pRow[1 + i] + nPred);
        }
        for (std::size_t x = 0; x < nStride; x += 3)
            image.m_pixels.push_back(0xFF000000u | cur[x] << 16 | cur[x + 1] << 8 | cur[x + 2]);
        prev = cur;
    }
    return image;
}

}  // namespace

TEST(GeneratedArt, RegeneratingGivesTheCommittedBytes)
{
    // The process id keeps test runs at the same time out of each other's directory. Anything left
    // under that name is removed first, since old files would be counted as written.
    const fs::path out = fs::temp_directory_path() / ("cardart-" + std::to_string(getpid()));
    fs::remove_all(out);
    const std::string command = std::string("\"") + GENART_PATH + "\" \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::size_t nWritten = 0;
    // The walk also visits directories, which must not count.
    for (const auto& entry : fs::recursive_directory_iterator(out))
        nWritten += entry.is_regular_file();
    EXPECT_EQ(nWritten, GeneratedFiles().size()) << "genart writes a file this test does not know";
    for (const fs::path& file : GeneratedFiles()) {
        // Checked for content first: a file missing on both sides would read as empty twice and
        // compare equal.
        const CBytes fresh = ReadFile(out / file);
        EXPECT_FALSE(fresh.empty()) << file;
        EXPECT_TRUE(fresh == ReadFile(kRoot / file)) << file << " is stale: run the art target";
    }
    fs::remove_all(out);
}

TEST(GeneratedArt, CardBitmapsHoldTheRenderedImages)
{
    for (int nID = kFirstFaceID; nID <= kBackID; ++nID) {
        if (nID == kBackID - 1)
            continue;
        SCOPED_TRACE(nID);
        const CBytes bmp = ReadFile(kRoot / "res/cards" / (std::to_string(nID) + ".bmp"));
        // 54 is the 14 byte file header plus the 40 byte image header; the plain index reads below
        // need at least that much.
        ASSERT_GE(bmp.size(), 54u);
        // The last three of each 13 faces are the court cards, stored with 16 colours; the other
        // faces and the back have two.
        const bool bCourt = nID != kBackID && (nID - kFirstFaceID) % 13 >= 10;
        const std::uint32_t nBits = bCourt ? 4 : 1, nColours = 1u << nBits;
        const std::uint32_t nRow = bCourt ? 36 : 12;
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        EXPECT_EQ(Le32(bmp, 2), bmp.size());
        // The pixels start right after the palette: at 118 for a court card, at 62 for the others.
        // With the rows added the files are 3574 and 1214 bytes long.
        EXPECT_EQ(Le32(bmp, 10), 54 + 4 * nColours);
        EXPECT_EQ(Le32(bmp, 14), 40u);
        EXPECT_EQ(Le32(bmp, 18), 71u);
        EXPECT_EQ(Le32(bmp, 22), 96u) << "positive height: bottom-up rows";
        EXPECT_EQ(Le16(bmp, 26), 1u);
        EXPECT_EQ(Le16(bmp, 28), nBits);
        EXPECT_EQ(Le32(bmp, 30), 0u);
        EXPECT_EQ(Le32(bmp, 34), nRow * 96);
        // Zero stands for a full palette, which is what DecodeDib assumes.
        EXPECT_EQ(Le32(bmp, 46), 0u) << "biClrUsed";
        EXPECT_EQ(bmp.size(), 54 + 4 * nColours + nRow * 96);
        const CArtImage decoded = DecodeDib(bmp, 14, 1);
        if (bCourt) {
            // Read as a little-endian number, an entry is 0x00RRGGBB, so setting the alpha byte
            // makes it comparable with the palette constants.
            for (std::size_t i = 0; i < kPalette16.size(); ++i)
                EXPECT_EQ(0xFF000000u | Le32(bmp, 54 + 4 * i), kPalette16[i])
                    << "palette entry " << i;
        } else {
            // Suits count from 1 in steps of 13 ids, so the 14th face has suit 2. The back is not
            // part of that series and is drawn in black.
            const std::uint32_t nInk =
                nID == kBackID ? kBlack : SuitInk((nID - kFirstFaceID) / 13 + 1);
            EXPECT_EQ(0xFF000000u | Le32(bmp, 54), kWhite);
            EXPECT_EQ(0xFF000000u | Le32(bmp, 58), nInk);
        }
        CArtImage rendered;
        ASSERT_TRUE(RenderCard(nID, 1, rendered));
        EXPECT_TRUE(decoded.m_pixels == rendered.m_pixels);
    }
}

TEST(GeneratedArt, IconFileHoldsTheTwoFourBitImages)
{
    const CBytes ico = ReadFile(kRoot / "res/corvanta.ico");
    // The file is a 6 byte header, two entries of 16 bytes and two images. An image is 40 bytes of
    // header, 64 of palette, the four bit pixels and the mask: 40 + 64 + 512 + 128 = 744 and 40 +
    // 64 + 128 + 64 = 296.
    ASSERT_EQ(ico.size(), 6u + 2 * 16 + 744 + 296);
    EXPECT_EQ(Le16(ico, 0), 0u);
    EXPECT_EQ(Le16(ico, 2), 1u);
    EXPECT_EQ(Le16(ico, 4), 2u);
    const struct {
        int m_nSize;
        std::uint32_t m_nBytes;
    } images[] = {{32, 744}, {16, 296}};
    // The images follow the directory without gaps, the first at 38 and the second at 38 + 744 =
    // 782.
    std::uint32_t nOffset = 6 + 2 * 16;
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t nEntry = 6 + 16 * i;
        const int nSize = images[i].m_nSize;
        SCOPED_TRACE(nSize);
        EXPECT_EQ(ico[nEntry], nSize);
        EXPECT_EQ(ico[nEntry + 1], nSize);
        EXPECT_EQ(ico[nEntry + 2], 16);
        EXPECT_EQ(Le16(ico, nEntry + 4), 1u);
        EXPECT_EQ(Le16(ico, nEntry + 6), 4u);
        EXPECT_EQ(Le32(ico, nEntry + 8), images[i].m_nBytes);
        EXPECT_EQ(Le32(ico, nEntry + 12), nOffset);
        EXPECT_EQ(Le32(ico, nOffset), 40u);
        EXPECT_EQ(Le32(ico, nOffset + 4), static_cast<std::uint32_t>(nSize));
        EXPECT_EQ(Le32(ico, nOffset + 8), static_cast<std::uint32_t>(2 * nSize))
            << "colours and mask";
        EXPECT_EQ(Le16(ico, nOffset + 12), 1u);
        EXPECT_EQ(Le16(ico, nOffset + 14), 4u);
        for (std::size_t n = 0; n < kPalette16.size(); ++n)
            EXPECT_EQ(0xFF000000u | Le32(ico, nOffset + 40 + 4 * n), kPalette16[n]);
        // The mask has one bit per pixel in rows padded to four bytes, so the 16 pixel icon also
        // takes four bytes a row: 64 bytes, against 128 for the 32 pixel one.
        const std::uint32_t nMaskBytes = static_cast<std::uint32_t>((nSize + 31) / 32 * 4 * nSize);
        // The mask is the last part of an image, so its start is counted back from the end.
        const auto mask = ico.begin() + nOffset + images[i].m_nBytes - nMaskBytes;
        EXPECT_TRUE(std::all_of(mask, mask + nMaskBytes, [](std::uint8_t b) { return b == 0; }))
            << "no transparent pixels";
        CArtImage rendered;
        ASSERT_TRUE(RenderIcon(nSize, rendered));
        EXPECT_TRUE(DecodeDib(ico, nOffset, 2).m_pixels == rendered.m_pixels);
        nOffset += images[i].m_nBytes;
    }
}

TEST(GeneratedArt, PngIconsAndContactSheetDecode)
{
    for (int nSize : {16, 32, 48, 64, 128, 256}) {
        const std::string size = std::to_string(nSize);
        const CArtImage decoded =
            DecodePng(ReadFile(kRoot / "res/icons/hicolor" / (size + "x" + size) / "apps" /
                               (std::string(kAppID) + ".png")));
        CArtImage rendered;
        ASSERT_TRUE(RenderIcon(nSize, rendered));
        EXPECT_EQ(decoded.m_nWidth, nSize);
        EXPECT_EQ(decoded.m_nHeight, nSize);
        EXPECT_TRUE(decoded.m_pixels == rendered.m_pixels) << nSize;
    }
    // The web icons are compared with RenderInstallIcon, not with the RenderIcon drawings used for
    // the desktop sizes.
    for (int nSize : {192, 512}) {
        const CArtImage decoded = DecodePng(
            ReadFile(kRoot / "res/icons/web" / ("icon-" + std::to_string(nSize) + ".png")));
        CArtImage rendered;
        ASSERT_TRUE(RenderInstallIcon(nSize, rendered));
        EXPECT_EQ(decoded.m_nWidth, nSize);
        EXPECT_EQ(decoded.m_nHeight, nSize);
        EXPECT_TRUE(decoded.m_pixels == rendered.m_pixels) << nSize;
    }
    // Room for fourteen columns at 2x and four rows at 1x and at 2x.
    const CArtImage sheet = DecodePng(ReadFile(kRoot / "docs/cards.png"));
    // Only lower bounds, so the spacing of the sheet may change. A sheet that failed to decode has
    // no width and stops here.
    ASSERT_GT(sheet.m_nWidth, 14 * 2 * kCardWidth);
    ASSERT_GT(sheet.m_nHeight, 4 * 3 * kCardHeight);
    EXPECT_EQ(sheet.m_pixels.size(), static_cast<std::size_t>(sheet.m_nWidth) * sheet.m_nHeight);
}
