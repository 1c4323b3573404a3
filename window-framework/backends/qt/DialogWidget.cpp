#include "DialogWidget.h"

#include "WindowManager.h"

#include <QCloseEvent>
#include <QPainter>

namespace framework::qt {

namespace {

Qt::WindowFlags FlagsOf(HWND window, bool owned)
{
    Qt::WindowFlags flags = (owned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint;
    if ((window->style & WS_CAPTION) == WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (window->style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (window->style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (window->exStyle & WS_EX_CONTEXTHELP)
        flags |= Qt::WindowContextHelpButtonHint;
    return flags;
}

}  // namespace

DialogWidget::DialogWidget(HWND window, QWidget* owner) : PeerWidget(window, owner, FlagsOf(window, owner != nullptr))
{
    setFocusPolicy(Qt::StrongFocus);
    if (const DialogTemplate* dialog = window->dialogTemplate; dialog && dialog->font.face)
        setFont(QFont(QString::fromUtf8(dialog->font.face), dialog->font.pointSize));
}

void DialogWidget::Sync(UINT changes)
{
    if (changes & CHANGE_TEXT) {
        std::lock_guard lock(m_window->mutex);
        setWindowTitle(QString::fromStdString(m_window->text));
    }
    if (changes & CHANGE_ICON) {
        const HICON icon = m_window->bigIcon.load() ? m_window->bigIcon.load() : m_window->smallIcon.load();
        setWindowIcon(QtBackend::Installed()->Images().Icon(icon));
    }
    if (changes & CHANGE_GEOMETRY) {
        std::lock_guard lock(m_window->mutex);
        const RECT& r = m_window->rect;
        setFixedSize(r.right - r.left, r.bottom - r.top);
        setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    if (changes & (CHANGE_VISIBLE | CHANGE_SHOW_STATE))
        ApplyVisibility();
}

void DialogWidget::ApplyVisibility()
{
    if (!m_window->visible.load()) {
        hide();
        return;
    }
    if (m_window->modal.load() && !isVisible())
        setWindowModality(Qt::ApplicationModal);
    if (m_window->minimized.load())
        showMinimized();
    else if (isMinimized())
        showNormal();
    else
        show();
}

void DialogWidget::paintEvent(QPaintEvent*)
{
    if (!m_window)
        return;
    QPainter painter(this);
    m_painter = &painter;
    CallWindowProc(m_window, WM_PAINT, 0, 0);
    m_painter = nullptr;
}

void DialogWidget::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (m_window)
        ::SendMessage(m_window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void DialogWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && m_window)
        NoteMinimized(m_window, isMinimized());
    PeerWidget::changeEvent(event);
}

void DialogWidget::moveEvent(QMoveEvent* event)
{
    NoteGeometry();
    PeerWidget::moveEvent(event);
}

// A window shown is made the active one: without a window manager nothing else would.
void DialogWidget::showEvent(QShowEvent* event)
{
    NoteGeometry();
    activateWindow();
    PeerWidget::showEvent(event);
}

void DialogWidget::NoteGeometry()
{
    if (!m_window)
        return;
    const QRect client = geometry();
    const QRect outer = frameGeometry();
    NoteWindowGeometry(m_window, {client.left(), client.top(), client.left() + client.width(), client.top() + client.height()},
                       {client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
                        outer.bottom() - client.bottom()});
}

}  // namespace framework::qt
