#pragma once
// Classic Windows icon files: a directory of images, each a 4-bit palette bitmap (the colour
// image) followed by a 1-bit AND mask that marks the transparent pixels.

#include "Raster.h"

#include <array>
#include <cstdint>
#include <vector>

namespace artwork {

constexpr int ICON_COLOURS = 16;

struct PaletteImage {
    int size = 0; // square
    std::array<Rgb8, ICON_COLOURS> palette{};
    std::vector<std::uint8_t> indices; // top row first
    std::vector<bool> transparent;     // the same order
};

std::vector<std::uint8_t> EncodeIco(const std::vector<PaletteImage>& images);

} // namespace artwork
