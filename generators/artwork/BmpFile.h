#pragma once
// Uncompressed 24-bit device-independent bitmaps, byte for byte: a BITMAPFILEHEADER, a
// BITMAPINFOHEADER with BI_RGB, then rows from the bottom up, blue-green-red, padded to 4 bytes.

#include "Raster.h"

#include <cstdint>
#include <vector>

namespace artwork {

std::vector<std::uint8_t> EncodeBmp(const Image8& image);

} // namespace artwork
