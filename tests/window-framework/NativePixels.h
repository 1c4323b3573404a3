#pragma once
// What the native windows hold in the display's own pixels, and a change of the display's scale
// as the system announces it, for the native backend's tests.

#include "NativeWindows.h"

struct PixelSize {
    int width;
    int height;
    bool operator==(const PixelSize&) const = default;
};

PixelSize ClientPixels(framework::win32::native::Window window);
// The bitmap a bitmap static shows.
PixelSize StaticBitmapPixels(framework::win32::native::Window control);
// WM_DPICHANGED to `dialog` for `dpi`, suggesting its place as it is now.
void SendScaleChange(framework::win32::native::Window dialog, int dpi);
