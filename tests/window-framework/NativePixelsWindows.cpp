#include "NativePixels.h"

#include <windows.h>

namespace native = framework::win32::native;

PixelSize ClientPixels(native::Window window)
{
    RECT client{};
    GetClientRect(static_cast<HWND>(window), &client);
    return {client.right - client.left, client.bottom - client.top};
}

PixelSize StaticBitmapPixels(native::Window control)
{
    const auto bitmap = reinterpret_cast<HBITMAP>(SendMessageA(static_cast<HWND>(control), STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info{};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info))
        return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

void SendScaleChange(native::Window dialog, int dpi)
{
    RECT place{};
    GetWindowRect(static_cast<HWND>(dialog), &place);
    SendMessageA(static_cast<HWND>(dialog), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&place));
}
