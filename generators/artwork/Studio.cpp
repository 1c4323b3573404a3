#include "Studio.h"

namespace artwork {
namespace {

// An overhead soft box just off the camera's axis towards the top left, a key light higher up on
// the same side, and a strip light low on the right.
const Vec3 TOP_LIGHT = Normalised({-0.2, -0.3, 0.93});
const Vec3 KEY_LIGHT = Normalised({-0.42, -0.62, 0.66});
const Vec3 STRIP_LIGHT = Normalised({0.9, 0.15, 0.42});
constexpr double TOP_INNER = 0.985;
constexpr double TOP_OUTER = 0.9;
constexpr double TOP_LEVEL = 0.9;
constexpr double KEY_INNER = 0.985;
constexpr double KEY_OUTER = 0.93;
constexpr double KEY_LEVEL = 2.4;
constexpr double STRIP_INNER = 0.994;
constexpr double STRIP_OUTER = 0.965;
constexpr double STRIP_LEVEL = 1.4;

// The room is dark overhead, where the camera hangs, and lighter towards the walls.
constexpr double HORIZON_LEVEL = 0.02;
constexpr double CEILING_LEVEL = 0.05;
constexpr double WALL_HEIGHT = 0.25;
constexpr double WALL_SPREAD = 0.16;
constexpr double WALL_LEVEL = 0.3;
constexpr double FLOOR_LEVEL = 0.3;
constexpr double FLOOR_BLEND = 0.05;

constexpr LinearRgb CHROME_TINT{0.86, 0.89, 0.95};

} // namespace

LinearRgb StudioLight(Vec3 d)
{
    double level = Mix(HORIZON_LEVEL, CEILING_LEVEL, SmoothStep(0.0, 1.0, d.z));
    level += WALL_LEVEL * Bump((d.z - WALL_HEIGHT) / WALL_SPREAD);
    level += TOP_LEVEL * SmoothStep(TOP_OUTER, TOP_INNER, Dot(d, TOP_LIGHT));
    level += KEY_LEVEL * SmoothStep(KEY_OUTER, KEY_INNER, Dot(d, KEY_LIGHT));
    level += STRIP_LEVEL * SmoothStep(STRIP_OUTER, STRIP_INNER, Dot(d, STRIP_LIGHT));
    level = Mix(FLOOR_LEVEL, level, SmoothStep(-FLOOR_BLEND, FLOOR_BLEND, d.z));
    // The room is a touch warmer low down and cooler up high, as daylight through a window is.
    return LinearRgb{level * Mix(1.04, 0.97, d.z), level, level * Mix(0.96, 1.04, d.z)};
}

Vec3 Reflected(Vec3 n, Vec3 view)
{
    const double twiceDot = 2.0 * Dot(view, n);
    return {view.x - twiceDot * n.x, view.y - twiceDot * n.y, view.z - twiceDot * n.z};
}

LinearRgb Chrome(Vec3 normal, Vec3 view) { return StudioLight(Reflected(normal, view)) * CHROME_TINT; }

Vec3 KeyLight() { return KEY_LIGHT; }

Vec2 KeyLightAcross()
{
    const double across = Length(KEY_LIGHT.x, KEY_LIGHT.y);
    return {KEY_LIGHT.x / across, KEY_LIGHT.y / across};
}

} // namespace artwork
