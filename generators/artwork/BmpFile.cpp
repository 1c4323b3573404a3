/*
 * Builds a whole bitmap file in memory: both headers, then the pixel rows, with the sizes worked
 * out first because the headers state them.
 */
#include "BmpFile.h"

#include "LittleEndian.h"

namespace artwork {
namespace {

constexpr std::uint32_t FILE_HEADER_BYTES = 14;
constexpr int BITS_PER_PIXEL = 24;
// 96 dots per inch, the display the window is laid out for.
constexpr std::uint32_t PIXELS_PER_METRE = 3780;

} // namespace

std::vector<std::uint8_t> EncodeBmp(const Image8& image)
{
    const std::uint32_t rowBytes = RowBytes(image.width, BITS_PER_PIXEL);
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(image.height);
    // The pixels follow the headers directly, as 24-bit images carry no palette.
    const std::uint32_t pixelOffset = FILE_HEADER_BYTES + INFO_HEADER_BYTES;

    std::vector<std::uint8_t> out;
    out.reserve(pixelOffset + imageBytes);
    PutU8(out, 'B');
    PutU8(out, 'M');
    PutU32(out, pixelOffset + imageBytes);
    PutU32(out, 0); // reserved
    PutU32(out, pixelOffset);
    PutBitmapInfoHeader(out, image.width, image.height, BITS_PER_PIXEL, imageBytes, PIXELS_PER_METRE);

    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < image.width; ++x) {
            const Rgb8& p = image.At(x, y);
            PutU8(out, p.b);
            PutU8(out, p.g);
            PutU8(out, p.r);
        }
        // Fills the row with zeros up to rowBytes, so 10 pixels, 30 bytes of colour, take 32.
        // Without it the rows would not add up to imageBytes.
        out.resize(rowStart + rowBytes, 0);
    }
    return out;
}

} // namespace artwork
