/*
 * Draws the icon at a requested pixel size and reduces a finished drawing to the sixteen-colour
 * form that icon files take. IconDrawing fixes the geometry once per size, then answers each
 * sample by stacking layers from back to front: chip, arrow, switch shadow, switch. Chip and arrow
 * are worked out in units of the 32-unit grid, while the footswitch is built and sampled in
 * pixels. PaletteIcon works on the rendered pixels alone, choosing transparency first and a
 * palette entry second.
 */
#include "Icon.h"

#include "Footswitch.h"
#include "Studio.h"

#include <limits>

namespace artwork {
namespace {

// The drawing is laid out on a 32-unit square.
constexpr double GRID = 32.0;
constexpr LinearRgb OUTLINE_DARK = FromDisplay(10, 12, 14);

constexpr Vec2 CHIP_CENTRE{20.5, 20.5};
constexpr double CHIP_HALF_SIZE = 8.5;
constexpr double CHIP_RADIUS = 1.4;
constexpr LinearRgb CHIP_TOP = FromDisplay(74, 80, 92);
constexpr LinearRgb CHIP_FOOT = FromDisplay(34, 37, 44);
// A pale moulded edge, so the dark chip stands out on a dark desktop too.
constexpr LinearRgb CHIP_EDGE = FromDisplay(150, 158, 172);
constexpr double CHIP_EDGE_WIDTH = 0.9;
constexpr int PINS_PER_SIDE = 4;
constexpr double PIN_PITCH = 4.0;
constexpr double PIN_HALF_WIDTH = 0.9;
// Pins and their outline end at 20.5 + 8.5 + 2.2 + 0.7 = 31.9 units, just inside the 32-unit
// square; a longer reach would be cut off.
constexpr double PIN_REACH = 2.2;
constexpr LinearRgb PIN_SILVER = FromDisplay(172, 178, 190);
constexpr double PIN_OUTLINE = 0.7;
constexpr double PIN_RADIUS = 0.3;

constexpr Vec2 SWITCH_CENTRE{10.0, 10.0};
constexpr double SWITCH_RADIUS = 9.3;
// The radius that corresponds to a Footswitch scale of 1. At icon size 32 the scale is 9.3 / 24.2,
// about 0.38.
constexpr double PANEL_SWITCH_RADIUS = 24.2;

constexpr Vec2 ARROW_FROM{15.0, 15.0};
constexpr Vec2 ARROW_TIP{25.5, 25.5};
constexpr double ARROW_HALF_WIDTH = 1.5;
constexpr double ARROW_HEAD_LENGTH = 5.5;
constexpr double ARROW_HEAD_HALF_WIDTH = 4.0;
constexpr double ARROW_OUTLINE = 0.9;
constexpr LinearRgb ARROW_GREEN = FromDisplay(70, 224, 100);

// The sixteen colours of the icon file, black first (transparent pixels use index 0).
constexpr std::array<Rgb8, ICON_COLOURS> PALETTE = {{
    {0, 0, 0},       {24, 26, 30},    {44, 48, 56},    {70, 76, 88},
    {110, 116, 128}, {156, 162, 172}, {206, 210, 216}, {244, 246, 250},
    {110, 10, 8},    {200, 24, 20},   {255, 70, 50},   {255, 170, 150},
    {0, 110, 40},    {70, 224, 100},  {170, 245, 180}, {255, 255, 255},
}};
constexpr int OPAQUE_FROM = 128;

// Signed distance to a convex polygon (negative inside), whichever way round its corners go;
// exact inside and along the edges, which is all the edge softening looks at.
template <std::size_t N> double ConvexDistance(Vec2 p, const std::array<Vec2, N>& corners)
{
    // The sign of the area tells which way round the corners go, and winding flips the edge
    // distances to match, so that inside is negative for either order.
    double twiceArea = 0.0;
    for (std::size_t i = 0; i < N; ++i) {
        const Vec2 a = corners[i];
        const Vec2 b = corners[(i + 1) % N];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    const double winding = twiceArea > 0.0 ? 1.0 : -1.0;
    double d = std::numeric_limits<double>::lowest();
    for (std::size_t i = 0; i < N; ++i) {
        const Vec2 a = corners[i];
        const Vec2 b = corners[(i + 1) % N];
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        // The largest distance to any edge line wins. For a unit square the centre gives -0.5 from
        // every edge. Beyond a corner the result is less than the true distance, so an outline
        // grown from it keeps pointed corners.
        d = std::max(d, winding * ((p.x - a.x) * ey - (p.y - a.y) * ex) / Length(ex, ey));
    }
    return d;
}

// The drawing at one size, with the parts that do not change from sample to sample made once.
class IconDrawing {
public:
    explicit IconDrawing(int size)
        : m_pixelsPerUnit(size / GRID),
          m_footswitch({SWITCH_CENTRE.x * m_pixelsPerUnit, SWITCH_CENTRE.y * m_pixelsPerUnit},
                       SWITCH_RADIUS * m_pixelsPerUnit / PANEL_SWITCH_RADIUS, VIEW_DOWN, true)
    {
        const double length = Length(ARROW_TIP.x - ARROW_FROM.x, ARROW_TIP.y - ARROW_FROM.y);
        const Vec2 along{(ARROW_TIP.x - ARROW_FROM.x) / length, (ARROW_TIP.y - ARROW_FROM.y) / length};
        // At right angles to the arrow and also of length 1, so the half widths can be applied as
        // plain distances.
        const Vec2 across{-along.y, along.x};
        auto offset = [](Vec2 p, Vec2 direction, double distance) {
            return Vec2{p.x + direction.x * distance, p.y + direction.y * distance};
        };
        // The head's base lies 5.5 units back from the tip, at about (21.6, 21.6).
        const Vec2 base = offset(ARROW_TIP, along, -ARROW_HEAD_LENGTH);
        m_head = {ARROW_TIP, offset(base, across, ARROW_HEAD_HALF_WIDTH), offset(base, across, -ARROW_HEAD_HALF_WIDTH)};
        // The shaft runs a little into the head, so no seam shows between them.
        const Vec2 shaftEnd = offset(base, along, 0.5);
        m_shaft = {offset(ARROW_FROM, across, ARROW_HALF_WIDTH), offset(shaftEnd, across, ARROW_HALF_WIDTH),
                   offset(shaftEnd, across, -ARROW_HALF_WIDTH), offset(ARROW_FROM, across, -ARROW_HALF_WIDTH)};
    }

    // Takes x and y in pixels of the icon being drawn. The order of the layers matters: each one
    // covers those stacked before it.
    Layer Sample(double x, double y) const
    {
        const Vec2 p{x / m_pixelsPerUnit, y / m_pixelsPerUnit};
        Layer layer = Chip(p);
        // The smaller of two signed distances describes both shapes joined, so the outline runs
        // round the whole arrow and not between head and shaft.
        const double arrow = std::min(ConvexDistance(p, m_head), ConvexDistance(p, m_shaft));
        // Distances in grid units are turned back into pixels before Inside, so that edges are
        // softened on the pixel scale at every icon size.
        layer = Stack(layer, {OUTLINE_DARK, Inside((arrow - ARROW_OUTLINE) * m_pixelsPerUnit)});
        layer = Stack(layer, {ARROW_GREEN, Inside(arrow * m_pixelsPerUnit)});
        // The shadow is a black layer whose opacity is the light held back. It goes on before the
        // switch body, so it darkens the chip and arrow but not the switch itself.
        layer = Stack(layer, {Grey(0.0), 1.0 - m_footswitch.ShadowFactor(x, y)});
        return Stack(layer, m_footswitch.Body(x, y));
    }

private:
    Layer Chip(Vec2 p) const
    {
        Layer layer;
        const double body = RoundedRectDistance(p.x, p.y, CHIP_CENTRE.x, CHIP_CENTRE.y, CHIP_HALF_SIZE,
                                                CHIP_HALF_SIZE, CHIP_RADIUS);
        // Pins along all four sides, reaching out of the body; well inside it they are hidden.
        if (body > -PIN_OUTLINE) {
            // Centres the row of pins on the chip: 20.5 - 4 * 3 / 2 = 14.5, then 18.5, 22.5 and
            // 26.5.
            const double first = CHIP_CENTRE.x - PIN_PITCH * (PINS_PER_SIDE - 1) / 2.0;
            const double half = CHIP_HALF_SIZE + PIN_REACH;
            double pins = std::numeric_limits<double>::max();
            // Each bar runs right across the chip and sticks out at both ends, so one upright and
            // one level bar per step make the pins of all four sides. The body, stacked last,
            // covers their middles.
            for (int i = 0; i < PINS_PER_SIDE; ++i) {
                const double along = first + i * PIN_PITCH;
                pins = std::min(pins, RoundedRectDistance(p.x, p.y, along, CHIP_CENTRE.y, PIN_HALF_WIDTH, half,
                                                          PIN_RADIUS));
                pins = std::min(pins, RoundedRectDistance(p.x, p.y, CHIP_CENTRE.x, along, half, PIN_HALF_WIDTH,
                                                          PIN_RADIUS));
            }
            layer = Stack(layer, {OUTLINE_DARK, Inside((pins - PIN_OUTLINE) * m_pixelsPerUnit)});
            layer = Stack(layer, {PIN_SILVER, Inside(pins * m_pixelsPerUnit)});
        }
        const double down = Clamp01((p.y - (CHIP_CENTRE.y - CHIP_HALF_SIZE)) / (2.0 * CHIP_HALF_SIZE));
        const LinearRgb face = Mix(CHIP_TOP, CHIP_FOOT, down);
        // The colour is the pale edge at the rim and becomes the full face colour 0.9 units
        // further in.
        const LinearRgb colour = Mix(CHIP_EDGE, face, SmoothStep(0.0, CHIP_EDGE_WIDTH, -body));
        return Stack(layer, {colour, Inside(body * m_pixelsPerUnit)});
    }

    // Must stay declared before m_footswitch, whose initialiser uses it; members are initialised
    // in order of declaration.
    double m_pixelsPerUnit;
    Footswitch m_footswitch;
    std::array<Vec2, 3> m_head{};
    std::array<Vec2, 4> m_shaft{};
};

// Returns the index of the closest palette entry, ignoring alpha. For (250, 250, 250), entry 7
// scores 3 * 36 + 4 * 16 = 172 and pure white 225, so entry 7 is chosen. On a tie the lower index
// stays.
int NearestColour(const Rgba8& p)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < ICON_COLOURS; ++i) {
        const Rgb8& c = PALETTE[static_cast<std::size_t>(i)];
        const int dr = p.r - c.r;
        const int dg = p.g - c.g;
        const int db = p.b - c.b;
        // Weighted as the eye weighs the channels.
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

} // namespace

ImageRgba8 RenderIcon(int size)
{
    const IconDrawing drawing(size);
    return RenderLayer(size, size, [&](double x, double y) { return drawing.Sample(x, y); });
}

// Expects a square image, since only the width is kept as the size. Alpha 127 becomes transparent
// and 128 opaque. An opaque pixel may also get index 0, so the transparent flags, not the indices,
// tell the two apart.
PaletteImage PaletteIcon(const ImageRgba8& image)
{
    PaletteImage result{image.width, PALETTE, {}, {}};
    for (const Rgba8& p : image.pixels) {
        const bool transparent = p.a < OPAQUE_FROM;
        result.transparent.push_back(transparent);
        result.indices.push_back(static_cast<std::uint8_t>(transparent ? 0 : NearestColour(p)));
    }
    return result;
}

} // namespace artwork
