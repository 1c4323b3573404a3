#pragma once
// True-colour PNG with alpha, for the Linux desktop's icon sizes.

#include "Raster.h"

#include <cstdint>
#include <vector>

namespace artwork {

// Empty if the encoder fails.
std::vector<std::uint8_t> EncodePng(const ImageRgba8& image);

} // namespace artwork
