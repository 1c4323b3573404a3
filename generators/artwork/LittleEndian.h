#pragma once
// Appending the little-endian fields of Windows file formats.

#include <cstdint>
#include <vector>

namespace artwork {

inline void PutU8(std::vector<std::uint8_t>& out, std::uint32_t value) { out.push_back(static_cast<std::uint8_t>(value)); }

inline void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    PutU8(out, value & 0xFF);
    PutU8(out, (value >> 8) & 0xFF);
}

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

inline constexpr std::uint32_t INFO_HEADER_BYTES = 40;  // a BITMAPINFOHEADER

// A BITMAPINFOHEADER for an uncompressed bitmap; `height` counts the AND mask too in an icon.
inline void PutBitmapInfoHeader(std::vector<std::uint8_t>& out, int width, int height, int bitsPerPixel,
                                std::uint32_t imageBytes, std::uint32_t pixelsPerMetre)
{
    constexpr std::uint32_t BI_RGB = 0;
    PutU32(out, INFO_HEADER_BYTES);
    PutU32(out, static_cast<std::uint32_t>(width));
    PutU32(out, static_cast<std::uint32_t>(height));
    PutU16(out, 1); // planes
    PutU16(out, static_cast<std::uint32_t>(bitsPerPixel));
    PutU32(out, BI_RGB);
    PutU32(out, imageBytes);
    PutU32(out, pixelsPerMetre);
    PutU32(out, pixelsPerMetre);
    PutU32(out, 0); // colours used: all the bit depth allows
    PutU32(out, 0); // colours important: all
}

// Rows of a device-independent bitmap are padded to whole 32-bit words.
constexpr std::uint32_t RowBytes(int width, int bitsPerPixel)
{
    return (static_cast<std::uint32_t>(width * bitsPerPixel) + 31) / 32 * 4;
}

} // namespace artwork
