#pragma once
// Reads the committed art back, field by field, the way Windows and the desktop will.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);

struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Pixel&) const = default;
};

struct BmpFile {
    // The header fields that decide how a loader reads the pixels.
    std::uint32_t fileSize = 0;
    std::uint32_t pixelOffset = 0;
    std::uint32_t infoHeaderSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    // Top row first; empty unless the file is a well-formed 24-bit bottom-up bitmap.
    std::vector<Pixel> pixels;

    const Pixel& At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// `error` says what is wrong with the file, if anything.
BmpFile ReadBmp(const std::vector<std::uint8_t>& bytes, std::string& error);

struct IcoEntry {
    int width = 0;
    int height = 0;
    int colourCount = 0;
    int planes = 0;
    int bitCount = 0;
    // From the image's own BITMAPINFOHEADER.
    std::int32_t headerWidth = 0;
    std::int32_t headerHeight = 0;
    int headerBitCount = 0;
    std::uint32_t headerCompression = 0;
    // Bytes the entry claims, and those that a 4-bit image with palette and mask needs.
    std::uint32_t bytesInResource = 0;
    std::uint32_t bytesNeeded = 0;
    int transparentPixels = 0;
};

std::vector<IcoEntry> ReadIco(const std::vector<std::uint8_t>& bytes, std::string& error);

struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    int colourType = 0;
};

PngHeader ReadPngHeader(const std::vector<std::uint8_t>& bytes, std::string& error);
