#include "PngFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace artwork {
namespace {

constexpr int PIXELS_PER_METRE = 3780; // 96 dots per inch

} // namespace

std::vector<std::uint8_t> EncodePng(const ImageRgba8& image)
{
    QImage picture(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Rgba8& p = image.At(x, y);
            picture.setPixel(x, y, qRgba(p.r, p.g, p.b, p.a));
        }
    // Set, or Qt would take the resolution from whatever screen it finds.
    picture.setDotsPerMeterX(PIXELS_PER_METRE);
    picture.setDotsPerMeterY(PIXELS_PER_METRE);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture))
        return {};
    return {bytes.begin(), bytes.end()};
}

} // namespace artwork
