#pragma once
// A top-level window: its frame and title, its fixed client size, its painting (WM_PAINT goes to
// the window's handler, which paints with the widget's painter) and its close box.

#include "PeerWidget.h"

class QPainter;

namespace framework::qt {

class DialogWidget final : public PeerWidget {
public:
    DialogWidget(HWND window, QWidget* owner);

    void Sync(UINT changes) override;
    // The painter of the paint in progress, or nullptr.
    QPainter* Painter() const { return m_painter; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void NoteGeometry();
    void ApplyVisibility();

    QPainter* m_painter = nullptr;
};

}  // namespace framework::qt
