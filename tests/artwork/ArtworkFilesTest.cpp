// The committed art in the formats and sizes the window and the desktop load.

#include "ArtFileReader.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Checks the headers of the committed bitmaps, icon and PNGs against fixed expectations. Each test
// reads a file's bytes, hands them to the reader for its format and requires an empty error string
// before it looks at a field. The bitmap test runs once per BitmapCase, so the two suite lists
// hold the expected names and sizes, while the icon tests carry theirs inline.
const std::filesystem::path RESOURCES = OSTREL_RESOURCES_DIR;

struct BitmapCase {
    const char* name;
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BitmapCase's namespace; a
// failing case is then reported by its file name.
void PrintTo(const BitmapCase& c, std::ostream* out) { *out << c.name; }

class CommittedBitmap : public ::testing::TestWithParam<BitmapCase> {};

TEST_P(CommittedBitmap, IsAnUncompressed24BitBottomUpBitmapOfItsSize)
{
    const BitmapCase& c = GetParam();
    const std::vector<std::uint8_t> bytes = ReadFileBytes(RESOURCES / "bitmaps" / c.name);
    std::string error;
    const BmpFile bmp = ReadBmp(bytes, error);
    ASSERT_EQ(error, "");

    // BMP rows are padded to a multiple of 4 bytes. A width of 123 gives 369 bytes, rounded up to
    // 372, so 24 rows take 8928 bytes and the file 8982 with its 54 header bytes.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(c.width) * 3 + 3) / 4 * 4;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(c.height);
    EXPECT_EQ(bmp.infoHeaderSize, 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(bmp.width, c.width);
    EXPECT_EQ(bmp.height, c.height) << "positive: rows stored bottom up";
    EXPECT_EQ(bmp.planes, 1);
    EXPECT_EQ(bmp.bitsPerPixel, 24);
    EXPECT_EQ(bmp.compression, 0u) << "BI_RGB";
    EXPECT_EQ(bmp.pixelOffset, 54u) << "no palette, pixels straight after the headers";
    EXPECT_EQ(bmp.imageSize, imageBytes);
    EXPECT_EQ(bmp.fileSize, 54u + imageBytes);
    EXPECT_EQ(bytes.size(), 54u + imageBytes);
}

INSTANTIATE_TEST_SUITE_P(Resources, CommittedBitmap,
                         ::testing::Values(BitmapCase{"panel.bmp", 800, 429}, BitmapCase{"boost_up.bmp", 55, 55},
                                           BitmapCase{"boost_down.bmp", 55, 55}, BitmapCase{"edit_up.bmp", 59, 56},
                                           BitmapCase{"edit_down.bmp", 59, 56}, BitmapCase{"led.bmp", 4, 4},
                                           BitmapCase{"lcd_sending.bmp", 123, 24},
                                           BitmapCase{"lcd_burning.bmp", 123, 24},
                                           BitmapCase{"lcd_done.bmp", 123, 24}, BitmapCase{"lcd_idle.bmp", 123, 24}));
// Each entry is exactly double its namesake above in both directions, so a size changed in one
// list must change in the other.
INSTANTIATE_TEST_SUITE_P(TwiceTheSize, CommittedBitmap,
                         ::testing::Values(BitmapCase{"panel@2x.bmp", 1600, 858}, BitmapCase{"boost_up@2x.bmp", 110, 110},
                                           BitmapCase{"boost_down@2x.bmp", 110, 110},
                                           BitmapCase{"edit_up@2x.bmp", 118, 112},
                                           BitmapCase{"edit_down@2x.bmp", 118, 112}, BitmapCase{"led@2x.bmp", 8, 8},
                                           BitmapCase{"lcd_sending@2x.bmp", 246, 48},
                                           BitmapCase{"lcd_burning@2x.bmp", 246, 48},
                                           BitmapCase{"lcd_done@2x.bmp", 246, 48},
                                           BitmapCase{"lcd_idle@2x.bmp", 246, 48}));

TEST(CommittedIcon, HoldsA32And16PixelImageOf16ColoursWithAMask)
{
    std::string error;
    const std::vector<IcoEntry> entries = ReadIco(ReadFileBytes(RESOURCES / "icons" / "ostrel.ico"), error);
    ASSERT_EQ(error, "");
    // Fatal, because the loop below indexes the two-element sizes array by entry; the 32-pixel
    // image must come first.
    ASSERT_EQ(entries.size(), 2u);
    const int sizes[] = {32, 16};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const IcoEntry& e = entries[i];
        SCOPED_TRACE(sizes[i]);
        EXPECT_EQ(e.width, sizes[i]);
        EXPECT_EQ(e.height, sizes[i]);
        EXPECT_EQ(e.colourCount, 16);
        EXPECT_EQ(e.planes, 1);
        EXPECT_EQ(e.bitCount, 4);
        EXPECT_EQ(e.headerWidth, sizes[i]);
        // An icon's header counts the mask's rows as well, so the 32-pixel image declares a height
        // of 64.
        EXPECT_EQ(e.headerHeight, 2 * sizes[i]) << "colour image and AND mask";
        EXPECT_EQ(e.headerBitCount, 4);
        EXPECT_EQ(e.headerCompression, 0u);
        EXPECT_EQ(e.bytesInResource, e.bytesNeeded);
        // A mark on a transparent ground: some of it is see-through, most is not.
        EXPECT_GT(e.transparentPixels, 0);
        // For the 32-pixel image this allows 1 to 511 see-through pixels out of 1024.
        EXPECT_LT(e.transparentPixels, sizes[i] * sizes[i] / 2);
    }
}

TEST(CommittedIcon, HasATrueColourPngForEachDesktopSize)
{
    // The error string is new for each size, and the trace names the size that failed. An
    // unreadable file ends the whole test, so the sizes after it are not checked.
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        std::string error;
        const PngHeader png =
            ReadPngHeader(ReadFileBytes(RESOURCES / "icons" / ("ostrel-" + std::to_string(size) + ".png")), error);
        ASSERT_EQ(error, "");
        EXPECT_EQ(png.width, static_cast<std::uint32_t>(size));
        EXPECT_EQ(png.height, static_cast<std::uint32_t>(size));
        EXPECT_EQ(png.bitDepth, 8);
        EXPECT_EQ(png.colourType, 6) << "RGBA";
    }
}

} // namespace
