/*
 * Renders the character display as a function of position, in picture pixels whatever the output
 * scale. Each sample starts as backlight and is then darkened in turn by the character cell, the
 * shadow of a dot and the dot itself. The bezel's shade and the glass reflection come last, over
 * everything. CellAt holds the text layout, and DarkDotAt uses it to look up single dots.
 */
#include "Lcd.h"

#include "DotMatrixFont.h"

#include <array>

namespace artwork {
namespace {

constexpr int LINE_CHARACTERS = 16;
constexpr int CHARACTER_PITCH = DOT_COLUMNS + 2;
constexpr int FIRST_COLUMN_X = 6;
constexpr std::array<int, 2> LINE_TOPS = {3, 13};

// Yellow-green backlight, brightest in the middle, under a liquid-crystal layer whose dark dots
// throw a faint shadow on the light guide behind them.
constexpr LinearRgb BACKLIGHT = FromDisplay(176, 222, 60);
constexpr double BACKLIGHT_EDGE = 0.74;
constexpr double CELL_GHOST = 0.92;
constexpr LinearRgb DOT_DARK = FromDisplay(34, 58, 28);
constexpr double DOT_HALF_SIZE = 0.47;
constexpr Vec2 DOT_SHADOW_OFFSET{0.7, 0.7};
constexpr double DOT_SHADOW = 0.8;
// The bezel's shadow on the glass, deeper at the top and the left.
constexpr double SHADE_TOP = 3.0;
constexpr double SHADE_LEFT = 2.5;
constexpr double SHADE_OTHER = 1.5;
constexpr double SHADE_DEPTH = 0.5;
constexpr double GLASS_SHEEN = 0.025;

struct Cell {
    int left;
    int top;
};

// The character cell that pixel (x, y) falls in, if any.
bool CellAt(double x, double y, Cell& cell, int& line, int& index)
{
    // The outputs are set only when a cell is found. The test against FIRST_COLUMN_X must come
    // before the cast, which rounds towards zero and would put x = 5.5 in cell 0.
    for (int l = 0; l < static_cast<int>(LINE_TOPS.size()); ++l) {
        const int top = LINE_TOPS[static_cast<std::size_t>(l)];
        if (y < top || y >= top + DOT_ROWS || x < FIRST_COLUMN_X)
            continue;
        const int i = static_cast<int>(x - FIRST_COLUMN_X) / CHARACTER_PITCH;
        const int left = FIRST_COLUMN_X + i * CHARACTER_PITCH;
        // The two columns after each character are a gap and belong to no cell.
        if (i >= LINE_CHARACTERS || x >= left + DOT_COLUMNS)
            return false;
        cell = {left, top};
        line = l;
        index = i;
        return true;
    }
    return false;
}

bool DarkDotAt(double x, double y, const std::array<std::string_view, 2>& lines)
{
    Cell cell{};
    int line = 0;
    int index = 0;
    if (!CellAt(x, y, cell, line, index))
        return false;
    const std::string_view text = lines[static_cast<std::size_t>(line)];
    // A line shorter than sixteen characters leaves its remaining cells without dots.
    if (index >= static_cast<int>(text.size()))
        return false;
    // One dot is one picture pixel, so whole pixels from the cell's corner are the dot's column
    // and row.
    return DotIsSet(text[static_cast<std::size_t>(index)], static_cast<int>(x) - cell.left,
                    static_cast<int>(y) - cell.top);
}

} // namespace

Image8 RenderLcd(std::string_view firstLine, std::string_view secondLine, int scale)
{
    const std::array<std::string_view, 2> lines = {firstLine, secondLine};
    const PixelRect& window = DISPLAY_WINDOW_RECT;
    const double width = window.width;
    const double height = window.height;
    return Render({0, 0, window.width, window.height}, [&](double x, double y) {
        // Height is divided by 20, not 12, so the light falls off less towards the top and bottom
        // (0.6 at the edge) than towards the sides (1.0).
        const double fromCentre = Length((x - width / 2.0) / (width / 2.0), (y - height / 2.0) / (height / 1.2));
        LinearRgb colour = BACKLIGHT * Mix(BACKLIGHT_EDGE, 1.0, Bump(fromCentre * 0.75));

        Cell cell{};
        int line = 0;
        int index = 0;
        if (CellAt(x, y, cell, line, index))
            colour = colour * CELL_GHOST;
        // Looking up and to the left makes the shadow fall down and to the right. It is applied
        // before the dot, which then covers it.
        if (DarkDotAt(x - DOT_SHADOW_OFFSET.x, y - DOT_SHADOW_OFFSET.y, lines))
            colour = colour * DOT_SHADOW;
        if (DarkDotAt(x, y, lines)) {
            const double fx = x - static_cast<int>(x) - 0.5;
            const double fy = y - static_cast<int>(y) - 0.5;
            // Dots are squares 0.94 wide, leaving a thin lighter line between neighbours.
            colour = Mix(colour, DOT_DARK, Inside(std::max(std::abs(fx), std::abs(fy)) - DOT_HALF_SIZE));
        }

        // Each term fades from the glass edge inwards. The sum is clamped, so corners, where two
        // terms meet, lose no more than half their light.
        const double shade = SmoothStep(SHADE_TOP, 0.0, y) + SmoothStep(SHADE_LEFT, 0.0, x) +
                             SmoothStep(width - SHADE_OTHER, width, x) + SmoothStep(height - SHADE_OTHER, height, y);
        colour = colour * (1.0 - SHADE_DEPTH * Clamp01(shade));
        // A faint reflection of the room in the cover glass, across the upper part.
        return colour + Grey(GLASS_SHEEN * Bump((y + 0.25 * x - 8.0) / 12.0));
    }, scale);
}

} // namespace artwork
