#pragma once
// The grain of brushed aluminium: fine lines along the brushing direction (x), some long and
// faint, some short and sharp, over a little speckle.

#include <cstdint>
#include <vector>

namespace artwork {

class BrushedMetal {
public:
    BrushedMetal(int width, int height, std::uint64_t seed);

    // About -3 to 3, with a spread of 1; constant over a pixel.
    double Grain(int x, int y) const { return m_grain[static_cast<std::size_t>(y * m_width + x)]; }
    // Blended between the pixels' centres, for a picture drawn larger than the grain's own pixels.
    double SmoothGrain(double x, double y) const;

private:
    int m_width;
    int m_height;
    std::vector<double> m_grain;
};

} // namespace artwork
