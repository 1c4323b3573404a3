/*
 * Turns shading functions into 8-bit pixels by averaging a 4 x 4 grid of samples in each image
 * pixel. The sums stay in linear light and go through Encode only once averaged, because averaging
 * display values would darken soft edges. Pixels are appended row by row, the order in which At()
 * indexes them.
 */
#include "Raster.h"

namespace artwork {
namespace {

constexpr int SAMPLES_PER_AXIS = 4;
constexpr double SAMPLE_WEIGHT = 1.0 / (SAMPLES_PER_AXIS * SAMPLES_PER_AXIS);

// The middles of four equal cells: 0.125, 0.375, 0.625 and 0.875, symmetrical about the pixel's
// centre.
double SampleOffset(int i) { return (i + 0.5) / SAMPLES_PER_AXIS; }

} // namespace

// `rect` must lie within the image, since At() does not check its bounds.
Image8 Image8::Crop(PixelRect rect) const
{
    Image8 part{rect.width, rect.height, {}};
    part.pixels.reserve(static_cast<std::size_t>(rect.width * rect.height));
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            part.pixels.push_back(At(x, y));
    return part;
}

std::uint8_t Encode(double linear)
{
    // Adding 0.5 makes the cast round to nearest: linear 0.25 gives 0.5 * 255 + 0.5 = 128.
    return static_cast<std::uint8_t>(std::sqrt(Clamp01(linear)) * DISPLAY_MAX + 0.5);
}

Image8 Render(PixelRect rect, const Shader& shade, int scale)
{
    const PixelRect pixels = Scaled(rect, scale);
    Image8 image{pixels.width, pixels.height, {}};
    image.pixels.reserve(static_cast<std::size_t>(pixels.width * pixels.height));
    for (int py = pixels.y; py < pixels.y + pixels.height; ++py) {
        for (int px = pixels.x; px < pixels.x + pixels.width; ++px) {
            LinearRgb sum;
            for (int sy = 0; sy < SAMPLES_PER_AXIS; ++sy)
                for (int sx = 0; sx < SAMPLES_PER_AXIS; ++sx) {
                    // Dividing by the scale leads back to picture pixels: at scale 2, image pixel
                    // 5 has its first sample at 5.125 / 2 = 2.5625.
                    const LinearRgb c = shade((px + SampleOffset(sx)) / scale, (py + SampleOffset(sy)) / scale);
                    // Clipped per sample, as film clips a highlight before the lens blurs it.
                    sum = sum + LinearRgb{Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)};
                }
            sum = sum * SAMPLE_WEIGHT;
            image.pixels.push_back({Encode(sum.r), Encode(sum.g), Encode(sum.b)});
        }
    }
    return image;
}

ImageRgba8 RenderLayer(int width, int height, const LayerShader& shade)
{
    ImageRgba8 image{width, height, {}};
    image.pixels.reserve(static_cast<std::size_t>(width * height));
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            LinearRgb premultiplied;
            double coverage = 0.0;
            for (int sy = 0; sy < SAMPLES_PER_AXIS; ++sy)
                for (int sx = 0; sx < SAMPLES_PER_AXIS; ++sx) {
                    const Layer layer = shade(px + SampleOffset(sx), py + SampleOffset(sy));
                    const LinearRgb c{Clamp01(layer.colour.r), Clamp01(layer.colour.g), Clamp01(layer.colour.b)};
                    premultiplied = premultiplied + c * layer.coverage;
                    coverage += layer.coverage;
                }
            // Without any coverage there is no colour to recover, and the division below would be
            // by zero.
            if (coverage <= 0.0) {
                image.pixels.push_back({});
                continue;
            }
            // Back to straight colour: with 8 of 16 samples fully covered in red, the red stays
            // pure and only alpha halves, to 128.
            const LinearRgb c = premultiplied * (1.0 / coverage);
            image.pixels.push_back({Encode(c.r), Encode(c.g), Encode(c.b),
                                    static_cast<std::uint8_t>(coverage * SAMPLE_WEIGHT * DISPLAY_MAX + 0.5)});
        }
    }
    return image;
}

} // namespace artwork
