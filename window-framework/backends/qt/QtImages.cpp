#include "QtImages.h"

#include "FrameworkConstants.h"
#include "Resources.h"
#include "WindowRecord.h"

#include <QFileInfo>
#include <QImageReader>

namespace framework::qt {

namespace {

// The larger drawing's size, in pixels to a pixel of the ordinary one.
constexpr qreal LARGE_ART_SCALE = 2.0;

QString EmbeddedFile(LPCTSTR file) { return QString::fromUtf8(QT_RESOURCE_PREFIX) + QString::fromUtf8(file); }

// Hands each image the file holds to `take`. Read only as the format its name says: left to guess,
// Qt loads every image plugin it has, to ask each whether it reads the file, which costs the
// window's start-up several milliseconds.
template <typename Take>
void ReadImages(LPCTSTR file, Take take)
{
    QImageReader reader(EmbeddedFile(file), QFileInfo(QString::fromUtf8(file)).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    do {
        QImage image = reader.read();
        if (image.isNull())
            return;
        take(std::move(image));
    } while (reader.jumpToNextImage());
}

// The art is drawn for 100 % and 200 %. Any other scale gets the larger drawing resized smoothly
// to the scale's own pixels, never a smaller drawing enlarged by the display's pixel doubling.
QImage ReadBitmap(const BitmapResource& bitmap, qreal scale)
{
    QImage drawing;
    ReadImages(scale > 1.0 ? bitmap.largeFile : bitmap.file, [&drawing](QImage image) { drawing = std::move(image); });
    if (scale > 1.0 && scale != LARGE_ART_SCALE && !drawing.isNull())
        drawing = drawing.scaled(qRound(bitmap.width * scale), qRound(bitmap.height * scale), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    return drawing;
}

}  // namespace

QtImages::Drawing& QtImages::Find(UINT id, qreal scale, std::launch launch)
{
    auto [entry, added] = m_bitmaps.try_emplace({id, scale > 1.0 ? scale : 1.0});
    if (added) {
        if (const BitmapResource* bitmap = FindBitmap(id)) {
            entry->second.reading =
                std::async(launch, [bitmap = *bitmap, scale] { return ReadBitmap(bitmap, scale); });
        }
    }
    return entry->second;
}

// Where no thread can be started, the reading is left to the first Bitmap().
void QtImages::Prepare(UINT id, qreal scale) { Find(id, scale, std::launch::async | std::launch::deferred); }

const QPixmap& QtImages::Bitmap(UINT id, qreal scale)
{
    Drawing& drawing = Find(id, scale, std::launch::deferred);
    if (drawing.reading.valid()) {
        drawing.pixmap = QPixmap::fromImage(drawing.reading.get());
        if (scale > 1.0)
            drawing.pixmap.setDevicePixelRatio(scale);
    }
    return drawing.pixmap;
}

const QIcon& QtImages::Icon(HICON icon)
{
    const UINT id = icon ? icon->resourceId : 0;
    auto [entry, added] = m_icons.try_emplace(id);
    if (added) {
        if (const IconResource* resource = FindIcon(id)) {
            const auto add = [&icon = entry->second](QImage image) { icon.addPixmap(QPixmap::fromImage(std::move(image))); };
            ReadImages(resource->file, add);
            for (LPCTSTR image : resource->sizedImages)
                ReadImages(image, add);
        }
    }
    return entry->second;
}

}  // namespace framework::qt
