#pragma once
// Printed lettering: capitals, figures and a few signs drawn as strokes of a round pen, the way
// silk-screened legends on equipment look.

#include "Shading.h"

#include <string_view>
#include <vector>

namespace artwork {

struct TextStyle {
    double capHeight = 8.0;   // pixels
    double strokeWidth = 1.2; // pixels
    double tracking = 0.25;   // extra space between letters, in cap heights
    double slant = 0.0;       // sideways shift per pixel of height, rightwards going up
};

enum class TextAlign { Left, Centre };

class StrokeText {
public:
    // `x` is the left end or the middle of the line, `baseline` its foot.
    StrokeText(std::string_view text, double x, double baseline, TextStyle style, TextAlign align);

    // How much of the sample at (x, y) the ink covers.
    double Coverage(double x, double y) const;

    double Top() const { return m_top; }
    double Bottom() const { return m_bottom; }

private:
    struct Segment {
        Vec2 from;
        Vec2 to;
    };

    std::vector<Segment> m_segments;
    double m_halfWidth;
    double m_left;
    double m_right;
    double m_top;
    double m_bottom;
};

} // namespace artwork
