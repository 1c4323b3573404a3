#include "Footswitch.h"

#include "Studio.h"

namespace artwork {
namespace {

// Radii at scale 1, in pixels.
constexpr double FILLET_START = 12.4;
constexpr double CAP_RADIUS = 15.0;
constexpr double RING_INNER = 16.3;
constexpr double RING_OUTER = 19.4;
constexpr double BEZEL_OUTER = 24.2;
constexpr double RING_MIDDLE = (RING_INNER + RING_OUTER) / 2.0;
constexpr double RING_HALF_WIDTH = (RING_OUTER - RING_INNER) / 2.0;
constexpr double BEZEL_MIDDLE = (RING_OUTER + BEZEL_OUTER) / 2.0;
constexpr double BEZEL_HALF_WIDTH = (BEZEL_OUTER - RING_OUTER) / 2.0;

// The cap is a shallow dome that rolls over into a steep rounded edge.
constexpr double DOME_SLOPE = 0.2;
constexpr double FILLET_FLATTEN = 0.94;
// Spun metal streaks towards and away from the light, brighter on the lit side.
constexpr double SPUN_STREAK_LEVEL = 0.2;
constexpr double SPUN_STREAK_FAR_SIDE = 0.45;
constexpr int SPUN_STREAK_SHARPNESS = 24;
// The bezel's profile is a little flatter than a half circle.
constexpr double BEZEL_ROUNDNESS = 0.85;

constexpr LinearRgb GAP_DARK{0.004, 0.004, 0.005};
constexpr LinearRgb RING_SMOKE{0.035, 0.003, 0.003};
constexpr double RING_GLOSS = 0.06;
constexpr double RING_DOME_SLOPE = 0.45;

constexpr LinearRgb RING_RED{1.0, 0.035, 0.02};
constexpr LinearRgb RING_HOT{0.6, 0.22, 0.14};
constexpr double RING_HOT_WIDTH = 0.5;
// How much of the lit ring the chrome next to it mirrors, and how much light lands in the gap.
constexpr double LIT_REFLECTION = 0.55;
constexpr double LIT_GAP = 0.3;
constexpr double SPILL_LEVEL = 0.22;
constexpr double SPILL_END = 25.6;

constexpr Vec2 SHADOW_OFFSET{1.3, 2.4};
constexpr double SHADOW_INNER = BEZEL_OUTER - 2.5;
constexpr double SHADOW_OUTER = BEZEL_OUTER + 4.5;
constexpr double SHADOW_DEPTH = 0.6;
constexpr double CONTACT_WIDTH = 1.6;
constexpr double CONTACT_DEPTH = 0.35;
constexpr double REACH = SHADOW_OUTER + 2.8;

// The outward normal of a surface of revolution whose height falls by `slope` per unit radius.
Vec3 RadialNormal(double slope, double dx, double dy, double r)
{
    if (r <= 0.0)
        return {0.0, 0.0, 1.0};
    return Normalised({slope * dx / r, slope * dy / r, 1.0});
}

} // namespace

Footswitch::Footswitch(Vec2 centre, double scale, Vec3 view, bool lit)
    : m_centre(centre), m_scale(scale), m_view(view), m_lit(lit)
{
}

double Footswitch::Reach() const { return REACH * m_scale; }

double Footswitch::ShadowFactor(double x, double y) const
{
    const double sx = (x - m_centre.x) / m_scale - SHADOW_OFFSET.x;
    const double sy = (y - m_centre.y) / m_scale - SHADOW_OFFSET.y;
    const double shadow = SHADOW_DEPTH * (1.0 - SmoothStep(SHADOW_INNER, SHADOW_OUTER, Length(sx, sy)));
    const double r = Length(x - m_centre.x, y - m_centre.y) / m_scale;
    const double contact = CONTACT_DEPTH * (1.0 - SmoothStep(BEZEL_OUTER, BEZEL_OUTER + CONTACT_WIDTH, r));
    return (1.0 - shadow) * (1.0 - contact);
}

LinearRgb Footswitch::Spill(double x, double y) const
{
    if (!m_lit)
        return {};
    const double r = Length(x - m_centre.x, y - m_centre.y) / m_scale;
    return RING_RED * (SPILL_LEVEL * (1.0 - SmoothStep(BEZEL_OUTER, SPILL_END, r)));
}

LinearRgb Footswitch::Cap(double r, double dx, double dy) const
{
    double slope = DOME_SLOPE * r / FILLET_START;
    const double fillet = Clamp01((r - FILLET_START) / (CAP_RADIUS - FILLET_START));
    slope += fillet / std::sqrt(1.0 - FILLET_FLATTEN * fillet * fillet);
    LinearRgb colour = Chrome(RadialNormal(slope, dx, dy, r), m_view);

    if (r > 0.0) {
        const Vec2 light = KeyLightAcross();
        const double towards = (dx * light.x + dy * light.y) / r;
        const double streak = PowInt(std::abs(towards), SPUN_STREAK_SHARPNESS) *
                              (towards > 0.0 ? 1.0 : SPUN_STREAK_FAR_SIDE) * (r / CAP_RADIUS) * (1.0 - fillet);
        colour = colour + Grey(SPUN_STREAK_LEVEL * streak);
    }
    if (m_lit)
        colour = colour + RING_RED * (LIT_REFLECTION * SmoothStep(0.3, 1.0, fillet));
    return colour;
}

LinearRgb Footswitch::Ring(double r, double dx, double dy) const
{
    const double across = (r - RING_MIDDLE) / RING_HALF_WIDTH;
    if (m_lit)
        return RING_RED * (0.8 + 0.3 * Bump(across)) + RING_HOT * Bump(across / RING_HOT_WIDTH);
    const LinearRgb gloss = StudioLight(Reflected(RadialNormal(RING_DOME_SLOPE * across, dx, dy, r), m_view));
    return RING_SMOKE + gloss * RING_GLOSS;
}

LinearRgb Footswitch::Bezel(double r, double dx, double dy) const
{
    const double across = std::clamp((r - BEZEL_MIDDLE) / BEZEL_HALF_WIDTH, -0.999, 0.999);
    const double height = std::sqrt(1.0 - across * across);
    const double slope = BEZEL_ROUNDNESS * across / height;
    LinearRgb colour = Chrome(RadialNormal(slope, dx, dy, r), m_view);
    // Light is hemmed in where the bezel meets the ring and the panel.
    colour = colour * (0.55 + 0.45 * SmoothStep(1.0, 0.75, std::abs(across)));
    if (m_lit)
        colour = colour + RING_RED * (LIT_REFLECTION * SmoothStep(0.0, -0.85, across));
    return colour;
}

Layer Footswitch::Body(double x, double y) const
{
    // In the units of a switch at scale 1.
    const double dx = (x - m_centre.x) / m_scale;
    const double dy = (y - m_centre.y) / m_scale;
    const double r = Length(dx, dy);
    const double coverage = Inside((r - BEZEL_OUTER) * m_scale);
    if (coverage <= 0.0)
        return {};

    // Each zone's share of the sample, from the outside in; a zone costs nothing where it has none.
    const double beyondRing = Inside((RING_OUTER - r) * m_scale);
    const double beyondGap = Inside((RING_INNER - r) * m_scale);
    const double beyondCap = Inside((CAP_RADIUS - r) * m_scale);
    const double bezel = beyondRing;
    const double ring = beyondGap - beyondRing;
    const double gap = beyondCap - beyondGap;
    const double cap = 1.0 - beyondCap;

    LinearRgb colour;
    if (bezel > 0.0)
        colour = colour + Bezel(r, dx, dy) * bezel;
    if (ring > 0.0)
        colour = colour + Ring(r, dx, dy) * ring;
    if (gap > 0.0)
        colour = colour + (m_lit ? RING_RED * LIT_GAP : GAP_DARK) * gap;
    if (cap > 0.0)
        colour = colour + Cap(r, dx, dy) * cap;
    return {colour, coverage};
}

} // namespace artwork
