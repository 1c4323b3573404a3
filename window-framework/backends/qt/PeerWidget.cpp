#include "PeerWidget.h"

#include "FrameworkConstants.h"
#include "WindowManager.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

namespace framework::qt {

namespace {

UINT VirtualKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_F10:
        return VK_F10;
    default:
        return 0;
    }
}

WPARAM MouseKeys(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? MK_LBUTTON : 0) | (buttons & Qt::RightButton ? MK_RBUTTON : 0);
}

LPARAM PackPoint(QPoint point) { return MAKELPARAM(static_cast<WORD>(point.x()), static_cast<WORD>(point.y())); }

}  // namespace

QString WindowText(HWND window)
{
    std::lock_guard lock(window->mutex);
    return QString::fromStdString(window->text);
}

PeerWidget::PeerWidget(HWND window, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), m_window(window)
{
    setMouseTracking(true);
}

// Only what changed in pixels is made dirty: a control hidden and shown again within one frame,
// or told to repaint (UpdateWindow) with nothing changed, paints nothing.
void PeerWidget::Sync(UINT changes)
{
    if (changes & CHANGE_GEOMETRY) {
        std::lock_guard lock(m_window->mutex);
        const RECT& r = m_window->rect;
        setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    if (changes & CHANGE_VISIBLE) {
        // A child shown paints over the siblings it overlaps, as on Windows, where a window shown
        // paints itself over siblings that do not clip it; also when it was shown already, or
        // hidden and shown again since the last frame.
        const bool visible = m_window->visible.load();
        if (!visible) {
            hide();
        } else if (isHidden()) {
            show();
            raise();
        } else if (!OnTop()) {
            raise();
            update();
        }
    }
    if (changes & CHANGE_STATE && m_window->focused.load() && !hasFocus())
        setFocus(Qt::OtherFocusReason);
    if (changes & (CHANGE_TEXT | CHANGE_STATE))
        update();
}

bool PeerWidget::OnTop() const
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return true;
    const QObjectList& siblings = parent->children();
    for (auto above = siblings.begin() + siblings.indexOf(this) + 1; above != siblings.end(); ++above) {
        const auto* sibling = qobject_cast<const QWidget*>(*above);
        if (sibling && !sibling->isHidden() && sibling->geometry().intersects(geometry()))
            return false;
    }
    return true;
}

bool PeerWidget::Deliver(UINT message, WPARAM wParam, LPARAM lParam, QPointF globalPosition)
{
    if (!m_window)
        return false;
    const QPoint screen = globalPosition.toPoint();
    MSG msg{m_window, message, wParam, lParam, 0, {screen.x(), screen.y()}};
    return DeliverInput(msg) != FALSE;
}

bool PeerWidget::DeliverMouse(UINT message, QMouseEvent* event)
{
    return Deliver(message, MouseKeys(event->buttons()), PackPoint(event->position().toPoint()), event->globalPosition());
}

void PeerWidget::mouseMoveEvent(QMouseEvent* event) { DeliverMouse(WM_MOUSEMOVE, event); }

void PeerWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        DeliverMouse(WM_LBUTTONDOWN, event);
    else if (event->button() == Qt::RightButton)
        DeliverMouse(WM_RBUTTONDOWN, event);
}

void PeerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        DeliverMouse(WM_LBUTTONUP, event);
    else if (event->button() == Qt::RightButton)
        DeliverMouse(WM_RBUTTONUP, event);
}

// A second click in quick succession is a click like the first.
void PeerWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void PeerWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        Deliver(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_window), CONTEXT_MENU_FROM_KEYBOARD, QCursor::pos());
        return;
    }
    const UINT key = VirtualKey(event->key());
    if (!key) {
        QWidget::keyPressEvent(event);
        return;
    }
    NoteShiftKey(event->modifiers() & Qt::ShiftModifier);
    Deliver(WM_KEYDOWN, key, 0, QCursor::pos());
}

void PeerWidget::keyReleaseEvent(QKeyEvent* event)
{
    const UINT key = VirtualKey(event->key());
    if (!key || event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    NoteShiftKey(event->modifiers() & Qt::ShiftModifier);
    Deliver(WM_KEYUP, key, 0, QCursor::pos());
}

void PeerWidget::contextMenuEvent(QContextMenuEvent* event)
{
    const LPARAM where = event->reason() == QContextMenuEvent::Keyboard ? CONTEXT_MENU_FROM_KEYBOARD : PackPoint(event->globalPos());
    Deliver(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_window), where, event->globalPos());
}

void PeerWidget::leaveEvent(QEvent*) { Deliver(WM_MOUSELEAVE, 0, 0, QCursor::pos()); }

void PeerWidget::focusInEvent(QFocusEvent* event)
{
    if (m_window)
        ::SetFocus(m_window);
    QWidget::focusInEvent(event);
}

}  // namespace framework::qt
