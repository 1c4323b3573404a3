#pragma once
// The application's mark: a chrome footswitch with its ring lit red, and a green arrow from it
// into a chip, the firmware going in.

#include "IcoFile.h"
#include "Raster.h"

namespace artwork {

ImageRgba8 RenderIcon(int size);

// A drawing of the icon in the icon file's sixteen colours, transparent where it is less than
// half there.
PaletteImage PaletteIcon(const ImageRgba8& image);

} // namespace artwork
