#pragma once
// The widgets of the child controls: statics (bitmap, icon, text), buttons (push and owner-drawn
// bitmap buttons) and the smooth progress bar. Each paints its record's current state.

#include "PeerWidget.h"

namespace framework::qt {

// How a text static lays out its text (QPainter::drawText flags): what it paints and what the
// space it needs is measured with.
int StaticTextFlags(HWND window);

// A picture that takes no input (a bitmap or icon static without SS_NOTIFY) stays shown to Qt once
// it was first shown: showing a widget costs a round trip to the X server (Qt asks where the
// pointer is, for enter and leave events), and the running light shows one every few frames.
// Hidden, such a picture paints nothing, so what lies beneath it shows through.
class StaticWidget final : public PeerWidget {
public:
    StaticWidget(HWND window, QWidget* parent);
    void Sync(UINT changes) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowPicture(bool visible);

    bool m_picture = false;  // takes no input and is kept shown to Qt once shown
    bool m_opaque = false;   // its image covers it whole
    bool m_blank = false;    // hidden, while Qt still shows it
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
