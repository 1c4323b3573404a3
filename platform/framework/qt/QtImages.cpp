/*
 * Turns a resource id into its image: the tables give the file name, the embedded file gives the
 * pixels, and the map keeps the result for later calls.
 */
#include "QtImages.h"

#include "FrameworkConstants.h"
#include "Resources.h"
#include "WindowRecord.h"

namespace framework::qt {

namespace {
QString EmbeddedFile(LPCTSTR file) { return QString::fromUtf8(QT_RESOURCE_PREFIX) + QString::fromUtf8(file); }
}  // namespace

const QPixmap& QtImages::Bitmap(UINT id)
{
    // The entry is added even when nothing loads, so a failed lookup isn't repeated; map
    // references survive later additions.
    auto [entry, added] = m_bitmaps.try_emplace(id);
    if (added) {
        if (const BitmapResource* bitmap = FindBitmap(id))
            entry->second.load(EmbeddedFile(bitmap->file));
    }
    return entry->second;
}

const QIcon& QtImages::Icon(HICON icon)
{
    const UINT id = icon ? icon->resourceId : 0;
    auto [entry, added] = m_icons.try_emplace(id);
    if (added) {
        if (const IconResource* resource = FindIcon(id)) {
            entry->second.addFile(EmbeddedFile(resource->file));
            for (LPCTSTR image : resource->sizedImages)
                entry->second.addFile(EmbeddedFile(image));
        }
    }
    return entry->second;
}

}  // namespace framework::qt
