#pragma once
// The program's images as Qt pixmaps and icons, loaded from the embedded files by resource id and
// kept while the backend lives (GUI thread only).

#include "WinTypes.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <future>
#include <map>
#include <utility>

namespace framework::qt {

class QtImages {
public:
    // Starts reading the bitmap for `scale` on a worker thread, so that the window's set-up goes on
    // while the larger drawings are unpacked and its first paint finds them read.
    void Prepare(UINT id, qreal scale);
    // The bitmap for a display at `scale` device pixels to a logical one, as large in logical
    // pixels at every scale; a null pixmap when the bitmap or its file is missing.
    const QPixmap& Bitmap(UINT id, qreal scale);
    // Every image of the icon: its own file's and the further sizes.
    const QIcon& Icon(HICON icon);

private:
    struct Drawing {
        std::future<QImage> reading;  // until the first Bitmap(): QPixmaps belong to the GUI thread
        QPixmap pixmap;
    };

    Drawing& Find(UINT id, qreal scale, std::launch launch);

    std::map<std::pair<UINT, qreal>, Drawing> m_bitmaps;
    std::map<UINT, QIcon> m_icons;
};

}  // namespace framework::qt
