#pragma once
// From dialog units to pixels: a horizontal unit is a quarter of the template font's average
// character width, a vertical unit an eighth of its height, rounded as Windows rounds (MulDiv).

#include "DialogTemplate.h"

namespace framework {

// The base units of a template's font at 96 dpi ("MS Sans Serif" 8 pt: 6 x 13); the system
// font's for a template without DS_SETFONT or with a font this layer does not know.
SIZE DialogBaseUnits(const DialogTemplate& dialog);

// A rectangle given as left, top, width, height in dialog units, in pixels.
RECT DialogUnitsToPixels(SIZE baseUnits, SHORT x, SHORT y, SHORT cx, SHORT cy);

}  // namespace framework
