#pragma once
// Pictures as 8-bit pixels, and the supersampling that turns a shading function into one.

#include "Geometry.h"
#include "Shading.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace artwork {

struct Rgb8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb8&) const = default;
};

// Top row first.
struct Image8 {
    int width = 0;
    int height = 0;
    std::vector<Rgb8> pixels;

    const Rgb8& At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    Image8 Crop(PixelRect rect) const;
};

// With straight (not premultiplied) colour; alpha 0 is fully transparent.
struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

struct ImageRgba8 {
    int width = 0;
    int height = 0;
    std::vector<Rgba8> pixels;

    const Rgba8& At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

std::uint8_t Encode(double linear);

// The colour at a point given in picture pixels (pixel (i, j) covers [i, i+1) x [j, j+1)).
using Shader = std::function<LinearRgb(double x, double y)>;
// The same for a drawing on a transparent ground.
using LayerShader = std::function<Layer(double x, double y)>;

// Renders `rect` of a picture at `scale` image pixels to a picture pixel, averaging a regular grid
// of samples in each image pixel: the larger scales are drawn anew, not enlarged.
Image8 Render(PixelRect rect, const Shader& shade, int scale);
ImageRgba8 RenderLayer(int width, int height, const LayerShader& shade);

} // namespace artwork
