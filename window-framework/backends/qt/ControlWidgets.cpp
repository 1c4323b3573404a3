#include "ControlWidgets.h"

#include "Resources.h"
#include "WindowManager.h"

#include <algorithm>
#include <cstdlib>

#include <QPainter>
#include <QStyleOptionButton>

namespace framework::qt {

namespace {

// The focus ring: an outline in the highlight colour, inside the face, that leaves the art within
// it as it is.
constexpr int FOCUS_RING_INSET = 1;
constexpr int FOCUS_RING_WIDTH = 2;
constexpr qreal FOCUS_RING_RADIUS = 4;

}  // namespace

int StaticTextFlags(HWND window)
{
    const int mnemonic = window->style & SS_NOPREFIX ? 0 : Qt::TextShowMnemonic;
    return Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | mnemonic;
}

StaticWidget::StaticWidget(HWND window, QWidget* parent) : PeerWidget(window, parent)
{
    const DWORD type = window->style & SS_TYPEMASK;
    if (!(window->style & SS_NOTIFY)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_picture = type == SS_BITMAP || type == SS_ICON;
    }
    // A bitmap covers the whole control, so nothing below it need be painted. Its file is embedded
    // with the table that lists it, so it is read while the window is still being set up.
    m_opaque = type == SS_BITMAP && FindBitmap(window->image);
    if (m_opaque)
        QtBackend::Installed()->Images().Prepare(window->image, devicePixelRatioF());
    setAttribute(Qt::WA_OpaquePaintEvent, m_opaque);
}

void StaticWidget::Sync(UINT changes)
{
    if (!m_picture || !(changes & CHANGE_VISIBLE) || isHidden()) {
        PeerWidget::Sync(changes);
        return;
    }
    PeerWidget::Sync(changes & ~UINT{CHANGE_VISIBLE});
    ShowPicture(m_window->visible.load());
}

// As PeerWidget shows a child: shown, it paints over the siblings it overlaps, also when it was
// shown already, or hidden and shown again since the last frame.
void StaticWidget::ShowPicture(bool visible)
{
    const bool onTop = OnTop();
    if (visible == !m_blank && (!visible || onTop))
        return;
    m_blank = !visible;
    setAttribute(Qt::WA_OpaquePaintEvent, m_opaque && visible);
    if (visible && !onTop)
        raise();
    update();
}

void StaticWidget::paintEvent(QPaintEvent*)
{
    if (m_blank)
        return;
    QPainter painter(this);
    QtImages& images = QtBackend::Installed()->Images();
    switch (m_window->style & SS_TYPEMASK) {
    case SS_BITMAP:
        painter.drawPixmap(0, 0, images.Bitmap(m_window->image, devicePixelRatioF()));
        break;
    case SS_ICON:
        painter.drawPixmap(0, 0, images.Icon(::LoadIcon(nullptr, MAKEINTRESOURCE(m_window->image))).pixmap(size()));
        break;
    default:
        painter.drawText(rect(), StaticTextFlags(m_window), WindowText(m_window));
        break;
    }
}

ButtonWidget::ButtonWidget(HWND window, QWidget* parent) : PeerWidget(window, parent)
{
    setFocusPolicy(window->style & WS_TABSTOP ? Qt::StrongFocus : Qt::ClickFocus);
}

void ButtonWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if ((m_window->style & BS_TYPEMASK) == BS_OWNERDRAW) {
        painter.drawPixmap(0, 0, QtBackend::Installed()->Images().Bitmap(CurrentButtonImage(m_window), devicePixelRatioF()));
        if (ShowsFocusRing(m_window)) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(palette().color(QPalette::Highlight), FOCUS_RING_WIDTH));
            const qreal inset = FOCUS_RING_INSET + FOCUS_RING_WIDTH / 2.0;
            painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), FOCUS_RING_RADIUS, FOCUS_RING_RADIUS);
        }
        return;
    }
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = WindowText(m_window);
    option.state |= m_window->pressed.load() ? QStyle::State_Sunken : QStyle::State_Raised;
    if ((m_window->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        option.features |= QStyleOptionButton::DefaultButton;
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}

ProgressWidget::ProgressWidget(HWND window, QWidget* parent) : PeerWidget(window, parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect ProgressWidget::Inside() const
{
    return m_window->style & WS_BORDER ? rect().adjusted(1, 1, -1, -1) : rect();
}

int ProgressWidget::FilledEnd() const
{
    const QRect inside = Inside();
    const std::int64_t range = m_window->range.load();
    const int lower = RangeLower(range);
    const int span = RangeUpper(range) - lower;
    const int position = m_window->position.load();
    const int filled = span > 0 ? static_cast<int>(static_cast<std::int64_t>(position - lower) * inside.width() / span) : 0;
    return inside.left() + filled;
}

void ProgressWidget::Sync(UINT changes)
{
    PeerWidget::Sync(changes);
    if (!(changes & CHANGE_PROGRESS))
        return;
    const int end = FilledEnd();
    if (end == m_paintedEnd)
        return;
    const QRect inside = Inside();
    if (m_paintedEnd < 0)
        update();
    else
        update(QRect(std::min(end, m_paintedEnd), inside.top(), std::abs(end - m_paintedEnd), inside.height()));
    m_paintedEnd = end;
}

void ProgressWidget::resizeEvent(QResizeEvent* event)
{
    m_paintedEnd = FilledEnd();
    PeerWidget::resizeEvent(event);
}

void ProgressWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect inside = Inside();
    if (m_window->style & WS_BORDER) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const int end = FilledEnd();
    painter.fillRect(QRect(QPoint(inside.left(), inside.top()), QPoint(end - 1, inside.bottom())),
                     palette().color(QPalette::Highlight));
    painter.fillRect(QRect(QPoint(end, inside.top()), inside.bottomRight()), palette().color(QPalette::Button));
}

}  // namespace framework::qt
