/*
 * Turns palette images into the bytes of a Windows icon file. Each image is first encoded as a
 * complete body of header, palette, colour rows and mask rows, because the directory written
 * before the bodies has to give their sizes and offsets. The bodies then follow in directory
 * order.
 */
#include "IcoFile.h"

#include "LittleEndian.h"

namespace artwork {
namespace {

constexpr std::uint32_t ICON_DIR_BYTES = 6;
constexpr std::uint32_t ICON_DIR_ENTRY_BYTES = 16;
constexpr std::uint32_t ICON_RESOURCE_TYPE = 1;
constexpr int COLOUR_BITS = 4;
constexpr int MASK_BITS = 1;

std::vector<std::uint8_t> IconImageBytes(const PaletteImage& image)
{
    const int n = image.size;
    const std::uint32_t colourRow = RowBytes(n, COLOUR_BITS);
    const std::uint32_t maskRow = RowBytes(n, MASK_BITS);
    // At size 16 a colour row takes 8 bytes and a mask row 2, padded to 4, so this is 12 * 16 =
    // 192.
    const std::uint32_t pixelBytes = (colourRow + maskRow) * static_cast<std::uint32_t>(n);

    std::vector<std::uint8_t> out;
    // An icon's header counts the colour image and the mask together in its height.
    PutBitmapInfoHeader(out, n, 2 * n, COLOUR_BITS, pixelBytes, 0);
    for (const Rgb8& c : image.palette) {
        PutU8(out, c.b);
        PutU8(out, c.g);
        PutU8(out, c.r);
        PutU8(out, 0);
    }
    // Bitmap rows are stored bottom first while the image holds its top row first, so both loops
    // count y down.
    for (int y = n - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < n; x += 2) {
            // Transparent pixels are black in the colour image, so the screen shows through unchanged.
            auto index = [&](int px) {
                const auto i = static_cast<std::size_t>(y * n + px);
                return image.transparent[i] ? std::uint8_t{0} : image.indices[i];
            };
            // The left pixel goes in the high half of the byte. Indices must stay below 16, or
            // they would spill into the neighbour.
            PutU8(out, static_cast<std::uint32_t>(index(x) << 4 | index(x + 1)));
        }
        out.resize(rowStart + colourRow, 0);
    }
    for (int y = n - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        // Eight pixels are read at a time, so the size must be a multiple of 8.
        for (int x = 0; x < n; x += 8) {
            std::uint32_t bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (image.transparent[static_cast<std::size_t>(y * n + x + bit)])
                    bits |= 0x80u >> bit;
            PutU8(out, bits);
        }
        out.resize(rowStart + maskRow, 0);
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodeIco(const std::vector<PaletteImage>& images)
{
    std::vector<std::vector<std::uint8_t>> bodies;
    for (const PaletteImage& image : images)
        bodies.push_back(IconImageBytes(image));

    std::vector<std::uint8_t> out;
    PutU16(out, 0); // reserved
    PutU16(out, ICON_RESOURCE_TYPE);
    PutU16(out, static_cast<std::uint32_t>(images.size()));
    // With two images the first body starts at 6 + 2 * 16 = 38.
    std::uint32_t offset = ICON_DIR_BYTES + ICON_DIR_ENTRY_BYTES * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // A size of 256 is cut to 0 here, which is how the format writes it.
        PutU8(out, static_cast<std::uint32_t>(images[i].size));
        PutU8(out, static_cast<std::uint32_t>(images[i].size));
        PutU8(out, ICON_COLOURS);
        PutU8(out, 0); // reserved
        PutU16(out, 1); // planes
        PutU16(out, COLOUR_BITS);
        PutU32(out, static_cast<std::uint32_t>(bodies[i].size()));
        PutU32(out, offset);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    for (const auto& body : bodies)
        out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace artwork
