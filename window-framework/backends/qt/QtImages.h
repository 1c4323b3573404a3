#pragma once
// The program's images as Qt pixmaps and icons, loaded from the embedded files by resource id and
// kept while the backend lives (GUI thread only).

#include "WinTypes.h"

#include <QIcon>
#include <QPixmap>

#include <map>
#include <utility>

namespace framework::qt {

class QtImages {
public:
    // The bitmap for a display at `scale` device pixels to a logical one, as large in logical
    // pixels at every scale; a null pixmap when the bitmap or its file is missing.
    const QPixmap& Bitmap(UINT id, qreal scale);
    // Every image of the icon: its own file's and the further sizes.
    const QIcon& Icon(HICON icon);

private:
    std::map<std::pair<UINT, qreal>, QPixmap> m_bitmaps;
    std::map<UINT, QIcon> m_icons;
};

}  // namespace framework::qt
