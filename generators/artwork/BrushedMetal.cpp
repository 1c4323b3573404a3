#include "BrushedMetal.h"

#include "SeededRandom.h"
#include "Shading.h"

#include <algorithm>
#include <cmath>

namespace artwork {
namespace {

// Brushing strokes: long faint streaks, short sharp scratches, the groove a row keeps across the
// whole sheet, and single-pixel speckle, with their shares of the grain.
constexpr int LONG_STREAK_RADIUS = 40;
constexpr int SHORT_STREAK_RADIUS = 5;
constexpr double LONG_STREAK_SHARE = 0.55;
constexpr double SHORT_STREAK_SHARE = 0.45;
constexpr double ROW_SHARE = 0.45;
constexpr double SPECKLE_SHARE = 0.2;

using Field = std::vector<double>;

Field Noise(int width, int height, SeededRandom& random)
{
    Field field(static_cast<std::size_t>(width * height));
    for (double& v : field)
        v = random.NextSigned();
    return field;
}

// A running box average along each row, twice, which is close to a Gaussian blur; rows wrap
// around, so the sheet has no edge where the streaks fade.
Field BlurRows(const Field& field, int width, int height, int radius)
{
    Field current = field;
    Field next(field.size());
    const double weight = 1.0 / (2 * radius + 1);
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < height; ++y) {
            const double* row = &current[static_cast<std::size_t>(y * width)];
            double* out = &next[static_cast<std::size_t>(y * width)];
            auto at = [&](int x) { return row[((x % width) + width) % width]; };
            double sum = 0.0;
            for (int x = -radius; x <= radius; ++x)
                sum += at(x);
            for (int x = 0; x < width; ++x) {
                out[x] = sum * weight;
                sum += at(x + radius + 1) - at(x - radius);
            }
        }
        current.swap(next);
    }
    return current;
}

// Scales a field to a spread (root mean square) of 1.
void Normalise(Field& field)
{
    double sumSquares = 0.0;
    for (double v : field)
        sumSquares += v * v;
    const double scale = 1.0 / std::sqrt(sumSquares / static_cast<double>(field.size()));
    for (double& v : field)
        v *= scale;
}

} // namespace

BrushedMetal::BrushedMetal(int width, int height, std::uint64_t seed) : m_width(width), m_height(height)
{
    SeededRandom random(seed);
    Field longStreaks = BlurRows(Noise(width, height, random), width, height, LONG_STREAK_RADIUS);
    Field shortStreaks = BlurRows(Noise(width, height, random), width, height, SHORT_STREAK_RADIUS);
    Field speckle = Noise(width, height, random);
    Normalise(longStreaks);
    Normalise(shortStreaks);
    Normalise(speckle);

    m_grain.resize(longStreaks.size());
    for (int y = 0; y < height; ++y) {
        const double row = random.NextSigned() * std::sqrt(3.0);
        for (int x = 0; x < width; ++x) {
            const auto i = static_cast<std::size_t>(y * width + x);
            m_grain[i] = LONG_STREAK_SHARE * longStreaks[i] + SHORT_STREAK_SHARE * shortStreaks[i] +
                         ROW_SHARE * row + SPECKLE_SHARE * speckle[i];
        }
    }
    Normalise(m_grain);
}

double BrushedMetal::SmoothGrain(double x, double y) const
{
    const double left = std::clamp(x - 0.5, 0.0, m_width - 1.0);
    const double top = std::clamp(y - 0.5, 0.0, m_height - 1.0);
    const int x0 = static_cast<int>(left);
    const int y0 = static_cast<int>(top);
    const int x1 = std::min(x0 + 1, m_width - 1);
    const int y1 = std::min(y0 + 1, m_height - 1);
    const double fx = left - x0;
    const double fy = top - y0;
    return Mix(Mix(Grain(x0, y0), Grain(x1, y0), fx), Mix(Grain(x0, y1), Grain(x1, y1), fx), fy);
}

} // namespace artwork
