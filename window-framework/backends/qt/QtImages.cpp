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
        const QImage image = reader.read();
        if (image.isNull())
            return;
        take(QPixmap::fromImage(image));
    } while (reader.jumpToNextImage());
}

}  // namespace

// The art is drawn for 100 % and 200 %. Any other scale gets the larger drawing resized smoothly
// to the scale's own pixels, never a smaller drawing enlarged by the display's pixel doubling.
const QPixmap& QtImages::Bitmap(UINT id, qreal scale)
{
    const qreal drawnScale = scale > 1.0 ? LARGE_ART_SCALE : 1.0;
    auto [entry, added] = m_bitmaps.try_emplace({id, drawnScale == 1.0 ? 1.0 : scale});
    if (added) {
        if (const BitmapResource* bitmap = FindBitmap(id)) {
            QPixmap& pixmap = entry->second;
            ReadImages(drawnScale == 1.0 ? bitmap->file : bitmap->largeFile,
                       [&pixmap](QPixmap image) { pixmap = std::move(image); });
            if (drawnScale != 1.0 && !pixmap.isNull()) {
                if (scale != drawnScale)
                    pixmap = pixmap.scaled(qRound(bitmap->width * scale), qRound(bitmap->height * scale),
                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                pixmap.setDevicePixelRatio(scale);
            }
        }
    }
    return entry->second;
}

const QIcon& QtImages::Icon(HICON icon)
{
    const UINT id = icon ? icon->resourceId : 0;
    auto [entry, added] = m_icons.try_emplace(id);
    if (added) {
        if (const IconResource* resource = FindIcon(id)) {
            const auto add = [&icon = entry->second](const QPixmap& image) { icon.addPixmap(image); };
            ReadImages(resource->file, add);
            for (LPCTSTR image : resource->sizedImages)
                ReadImages(image, add);
        }
    }
    return entry->second;
}

}  // namespace framework::qt
