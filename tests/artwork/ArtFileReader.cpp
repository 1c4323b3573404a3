/*
 * Decodes bitmap, icon and PNG headers from a byte vector, so that tests can compare single fields
 * with what they expect. ReadFileBytes loads a file and the three readers pick fields at fixed
 * offsets through the small integer helpers. Those helpers do no bounds checks, so each reader
 * compares sizes before it uses them. A reader reports a problem through error and returns what it
 * had filled in by then; it leaves error untouched on success, so callers pass in an empty string.
 */
#include "ArtFileReader.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

constexpr std::uint32_t FILE_HEADER_BYTES = 14;
constexpr std::uint32_t INFO_HEADER_BYTES = 40;
constexpr std::uint32_t ICON_DIR_BYTES = 6;
constexpr std::uint32_t ICON_DIR_ENTRY_BYTES = 16;
constexpr std::uint32_t BI_RGB = 0;

// Little-endian, as bitmap and icon files store numbers. The 32-bit result lets U32 shift the
// upper half by 16 without touching a sign bit.
std::uint32_t U16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// PNG stores its numbers with the highest byte first.
std::uint32_t BigU32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// Rows are padded to a multiple of 4 bytes: 55 pixels of 24 bits are 1320 bits, and (1320 + 31) /
// 32 * 4 = 168 bytes, 3 more than the pixels fill.
std::uint32_t RowBytes(std::int64_t width, int bits) { return static_cast<std::uint32_t>((width * bits + 31) / 32 * 4); }

} // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path)
{
    // A file that can't be opened gives an empty vector, which the readers reject by its size.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

BmpFile ReadBmp(const std::vector<std::uint8_t>& bytes, std::string& error)
{
    BmpFile bmp;
    if (bytes.size() < FILE_HEADER_BYTES + INFO_HEADER_BYTES || bytes[0] != 'B' || bytes[1] != 'M') {
        error = "not a bitmap file";
        return bmp;
    }
    bmp.fileSize = U32(bytes, 2);
    bmp.pixelOffset = U32(bytes, 10);
    bmp.infoHeaderSize = U32(bytes, 14);
    bmp.width = static_cast<std::int32_t>(U32(bytes, 18));
    bmp.height = static_cast<std::int32_t>(U32(bytes, 22));
    bmp.planes = static_cast<std::uint16_t>(U16(bytes, 26));
    bmp.bitsPerPixel = static_cast<std::uint16_t>(U16(bytes, 28));
    bmp.compression = U32(bytes, 30);
    bmp.imageSize = U32(bytes, 34);
    if (bmp.bitsPerPixel != 24 || bmp.compression != BI_RGB || bmp.width <= 0 || bmp.height <= 0) {
        error = "not an uncompressed bottom-up 24-bit bitmap";
        return bmp;
    }
    const std::uint32_t rowBytes = RowBytes(bmp.width, 24);
    // The loops below index without checks, so the last row has to end inside the file. A 55 by 55
    // image at offset 54 needs 54 + 168 * 55 = 9294 bytes.
    if (bmp.pixelOffset + std::uint64_t{rowBytes} * static_cast<std::uint32_t>(bmp.height) > bytes.size()) {
        error = "pixel rows run past the end of the file";
        return bmp;
    }
    for (int y = 0; y < bmp.height; ++y) {
        // The file stores the bottom row first. With height 55, y = 0 reads the row 54 rows past
        // the pixel offset, which puts the top row first in pixels.
        const std::size_t row = bmp.pixelOffset + std::size_t{rowBytes} * static_cast<std::size_t>(bmp.height - 1 - y);
        for (int x = 0; x < bmp.width; ++x) {
            const std::size_t p = row + 3 * static_cast<std::size_t>(x);
            // Stored as blue, green, red.
            bmp.pixels.push_back({bytes[p + 2], bytes[p + 1], bytes[p]});
        }
    }
    return bmp;
}

std::vector<IcoEntry> ReadIco(const std::vector<std::uint8_t>& bytes, std::string& error)
{
    std::vector<IcoEntry> entries;
    // A reserved word of 0, then type 1 for icons.
    if (bytes.size() < ICON_DIR_BYTES || U16(bytes, 0) != 0 || U16(bytes, 2) != 1) {
        error = "not an icon file";
        return entries;
    }
    const std::uint32_t count = U16(bytes, 4);
    if (bytes.size() < ICON_DIR_BYTES + count * ICON_DIR_ENTRY_BYTES) {
        error = "icon directory runs past the end of the file";
        return entries;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = ICON_DIR_BYTES + i * ICON_DIR_ENTRY_BYTES;
        IcoEntry entry;
        // One byte can't hold 256, so the format writes it as 0.
        entry.width = bytes[at] == 0 ? 256 : bytes[at];
        entry.height = bytes[at + 1] == 0 ? 256 : bytes[at + 1];
        entry.colourCount = bytes[at + 2];
        entry.planes = static_cast<int>(U16(bytes, at + 4));
        entry.bitCount = static_cast<int>(U16(bytes, at + 6));
        entry.bytesInResource = U32(bytes, at + 8);
        const std::uint32_t offset = U32(bytes, at + 12);
        // The minimum size keeps the header reads below inside the file. Entries read before a bad
        // one are still returned.
        if (std::uint64_t{offset} + entry.bytesInResource > bytes.size() || entry.bytesInResource < INFO_HEADER_BYTES) {
            error = "icon image runs past the end of the file";
            return entries;
        }
        entry.headerWidth = static_cast<std::int32_t>(U32(bytes, offset + 4));
        entry.headerHeight = static_cast<std::int32_t>(U32(bytes, offset + 8));
        entry.headerBitCount = static_cast<int>(U16(bytes, offset + 14));
        entry.headerCompression = U32(bytes, offset + 16);

        const int n = entry.width;
        const std::uint32_t palette = 16 * 4;
        const std::uint32_t colourRows = RowBytes(n, 4) * static_cast<std::uint32_t>(n);
        const std::uint32_t maskRow = RowBytes(n, 1);
        // The image is taken as square. For 32 pixels: 40 + 64 + 16 * 32 + 4 * 32 = 744 bytes; for
        // 16 pixels: 40 + 64 + 8 * 16 + 4 * 16 = 296.
        entry.bytesNeeded = INFO_HEADER_BYTES + palette + colourRows + maskRow * static_cast<std::uint32_t>(n);
        // A shorter image has no complete mask to read, so its transparentPixels stays 0.
        if (entry.bytesInResource >= entry.bytesNeeded) {
            const std::size_t mask = offset + INFO_HEADER_BYTES + palette + colourRows;
            // A set mask bit means transparent, and the highest bit is the leftmost pixel. Row
            // order doesn't matter for a count.
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    if (bytes[mask + static_cast<std::size_t>(y) * maskRow + static_cast<std::size_t>(x / 8)] &
                        (0x80 >> (x % 8)))
                        ++entry.transparentPixels;
        }
        entries.push_back(entry);
    }
    return entries;
}

PngHeader ReadPngHeader(const std::vector<std::uint8_t>& bytes, std::string& error)
{
    static constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PngHeader header;
    // 33 bytes are the 8-byte signature and the whole IHDR chunk: 4 of length, 4 of type, 13 of
    // data and 4 of checksum.
    if (bytes.size() < 33 || !std::equal(std::begin(SIGNATURE), std::end(SIGNATURE), bytes.begin()) ||
        BigU32(bytes, 12) != 0x49484452u /* IHDR */) {
        error = "not a PNG file";
        return header;
    }
    header.width = BigU32(bytes, 16);
    header.height = BigU32(bytes, 20);
    header.bitDepth = bytes[24];
    header.colourType = bytes[25];
    return header;
}
