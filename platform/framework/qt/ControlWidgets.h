#pragma once
// The widgets of the child controls: statics (bitmap, icon, text), buttons (push and owner-drawn
// bitmap buttons) and the smooth progress bar. Each paints its record's current state.

#include "PeerWidget.h"

namespace framework::qt {

// How a text static lays out its text (QPainter::drawText flags): what it paints and what the
// space it needs is measured with.
int StaticTextFlags(HWND window);

class StaticWidget final : public PeerWidget {
public:
    StaticWidget(HWND window, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ButtonWidget final : public PeerWidget {
public:
    ButtonWidget(HWND window, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Two rectangles, as a smooth Windows bar: the filled part in the highlight colour, the rest in
// the button face, inside a one-pixel frame with WS_BORDER. A new position repaints only the
// strip between the old and the new end of the filled part, and nothing while that stays on the
// same pixel.
class ProgressWidget final : public PeerWidget {
public:
    ProgressWidget(HWND window, QWidget* parent);
    void Sync(UINT changes) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect Inside() const;
    // Where the filled part ends, in widget pixels, at the record's position and range.
    int FilledEnd() const;

    int m_paintedEnd = -1;  // of the filled part as last made dirty; -1: not yet
};

}  // namespace framework::qt
