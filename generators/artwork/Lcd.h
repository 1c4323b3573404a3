#pragma once
// The status images: a backlit green character display of two lines of sixteen characters,
// as it shows through the panel's display window.

#include "Raster.h"

#include <string_view>

namespace artwork {

Image8 RenderLcd(std::string_view firstLine, std::string_view secondLine, int scale);

} // namespace artwork
