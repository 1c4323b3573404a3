#pragma once
// The widget behind a window: turns Qt's mouse and key events into the window's input messages,
// which take the framework's way (PreTranslateMessage up to the top-level window, then the
// window's own handling).

#include "QtBackend.h"

#include <QWidget>

namespace framework::qt {

// Any thread: the window's text.
QString WindowText(HWND window);

class PeerWidget : public QWidget, public Peer {
public:
    PeerWidget(HWND window, QWidget* parent, Qt::WindowFlags flags = {});

    QWidget* Widget() override { return this; }
    void Sync(UINT changes) override;
    HWND Window() const { return m_window; }
    // The window is going: no more input for it.
    void Detach() { m_window = nullptr; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Tab and Shift+Tab go the framework's way, as keys of the window, not Qt's.
    bool focusNextPrevChild(bool) override { return false; }

    // No sibling above it that Qt shows overlaps it, so what it paints is what shows.
    bool OnTop() const;

    // Sends `message` through the framework's input path; false when it was dropped.
    bool Deliver(UINT message, WPARAM wParam, LPARAM lParam, QPointF globalPosition);
    bool DeliverMouse(UINT message, QMouseEvent* event);

    HWND m_window;
};

}  // namespace framework::qt
