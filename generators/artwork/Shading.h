#pragma once
// Colour and shaping arithmetic for the drawings. Only +, -, *, / and sqrt are used, which IEEE
// arithmetic rounds exactly: libm's transcendental functions differ in the last bit between CPU
// variants, and the committed art must come out byte for byte the same everywhere.

#include <algorithm>
#include <cmath>

namespace artwork {

// Light per channel, linear: 0 is black, 1 full white; more than 1 clips when encoded.
struct LinearRgb {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

constexpr LinearRgb operator+(LinearRgb a, LinearRgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
constexpr LinearRgb operator*(LinearRgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
constexpr LinearRgb operator*(LinearRgb a, LinearRgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }

constexpr LinearRgb Grey(double level) { return {level, level, level}; }

// The art is encoded with a display gamma of 2 (a square root), so encoding needs no pow().
constexpr double DISPLAY_MAX = 255.0;
constexpr double FromDisplay(int value)
{
    const double v = value / DISPLAY_MAX;
    return v * v;
}
// A colour picked by eye as 8-bit display values.
constexpr LinearRgb FromDisplay(int r, int g, int b) { return {FromDisplay(r), FromDisplay(g), FromDisplay(b)}; }

constexpr double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

constexpr double Mix(double a, double b, double t) { return a + (b - a) * t; }
constexpr LinearRgb Mix(LinearRgb a, LinearRgb b, double t)
{
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t)};
}

// 0 below edge0, 1 above edge1, a smooth cubic between (edge1 < edge0 turns it round).
constexpr double SmoothStep(double edge0, double edge1, double x)
{
    const double t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

// A smooth hump: 1 at x = 0, falling to 0 at |x| = 1 and staying there.
constexpr double Bump(double x)
{
    const double t = 1.0 - x * x;
    return t > 0.0 ? t * t : 0.0;
}

constexpr double PowInt(double x, int n)
{
    double result = 1.0;
    for (int i = 0; i < n; ++i)
        result *= x;
    return result;
}

// A layer painted over what lies below it: its colour and how much of the sample it covers.
struct Layer {
    LinearRgb colour;
    double coverage = 0.0;
};

constexpr LinearRgb Over(LinearRgb below, Layer layer) { return Mix(below, layer.colour, layer.coverage); }

// Coverage of a sample at signed distance `d` (negative inside) from a shape's edge: a sample
// spreads over a quarter pixel, so edges are soft on the scale of the supersampling grid.
constexpr double SAMPLE_SPREAD = 0.25;
constexpr double Inside(double d) { return Clamp01(0.5 - d / SAMPLE_SPREAD); }

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

inline double Length(double x, double y) { return std::sqrt(x * x + y * y); }

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

constexpr double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Normalised(Vec3 v)
{
    const double length = std::sqrt(Dot(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

// Signed distance from (x, y) to a rectangle with rounded corners, centred at (cx, cy).
inline double RoundedRectDistance(double x, double y, double cx, double cy, double halfWidth,
                                  double halfHeight, double radius)
{
    const double qx = std::abs(x - cx) - halfWidth + radius;
    const double qy = std::abs(y - cy) - halfHeight + radius;
    const double outside = Length(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

} // namespace artwork

namespace artwork {

// `above` laid over `below`, both possibly partly transparent.
constexpr Layer Stack(Layer below, Layer above)
{
    const double coverage = above.coverage + below.coverage * (1.0 - above.coverage);
    if (coverage <= 0.0)
        return {};
    const LinearRgb colour = (above.colour * above.coverage + below.colour * (below.coverage * (1.0 - above.coverage))) *
                             (1.0 / coverage);
    return {colour, coverage};
}

} // namespace artwork
