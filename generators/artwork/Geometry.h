#pragma once
// Where the window's controls lie over the pictures: the places the art is drawn to fit.

namespace artwork {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The same place in a picture drawn at `scale` pixels to a picture pixel.
constexpr PixelRect Scaled(PixelRect rect, int scale)
{
    return {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
}

// The window's art is drawn for displays at 100 % and 200 %; the scales between get the larger
// drawing reduced smoothly.
constexpr int ART_SCALES[] = {1, 2};

constexpr int PANEL_WIDTH = 800;
constexpr int PANEL_HEIGHT = 429;

// The live switches; their unpressed images are copies of the panel at these places.
constexpr PixelRect EDIT_SWITCH_RECT{656, 44, 59, 56};
constexpr PixelRect BOOST_SWITCH_RECT{659, 214, 55, 55};

// The blank display window, covered by the status images.
constexpr PixelRect DISPLAY_WINDOW_RECT{281, 145, 123, 24};

// The running light: twenty 4 x 4 dots in one row.
constexpr int LED_SIZE = 4;
constexpr int LED_ROW_Y = 166;
constexpr int LED_ROW_FIRST_X = 167;
constexpr int LED_ROW_LAST_X = 248;

constexpr int ICON_IMAGE_SIZES[] = {32, 16};
constexpr int ICON_PNG_SIZES[] = {16, 32, 48, 64, 128, 256};

} // namespace artwork
