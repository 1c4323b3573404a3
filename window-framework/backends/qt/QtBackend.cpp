#include "QtBackend.h"

#include "ControlWidgets.h"
#include "FrameworkConstants.h"
#include "DialogWidget.h"
#include "QtMessageBox.h"
#include "ToolTipPeer.h"
#include "WindowManager.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <cstdlib>

namespace framework::qt {

namespace {

constexpr UINT ALL_CHANGES = ~0u;

Peer* MakePeer(HWND window)
{
    QWidget* parent = window->parent ? WidgetOf(window->parent) : nullptr;
    switch (window->kind) {
    case WindowKind::Dialog:
        return new DialogWidget(window, parent);
    case WindowKind::Static:
        return new StaticWidget(window, parent);
    case WindowKind::Button:
        return new ButtonWidget(window, parent);
    case WindowKind::Progress:
        return new ProgressWidget(window, parent);
    case WindowKind::ToolTip:
        return new ToolTipPeer(window);
    }
    return nullptr;
}

QPainter* PainterOf(HDC dc)
{
    return dc ? static_cast<QPainter*>(dc->paintContext) : nullptr;
}

}  // namespace

void ChoosePlatformSettings()
{
    // The window's updates during a run are small strips: a shared-memory image costs a round trip
    // to the X server each, more than sending the strip's pixels. Qt's own event dispatcher wakes
    // for a frame for less than GLib's, and the window needs nothing that runs on GLib's loop.
    // The user's own choice stands.
    setenv("QT_XCB_NO_MITSHM", "1", 0);
    setenv("QT_NO_GLIB", "1", 0);
}

Peer* PeerOf(HWND window) { return window ? static_cast<Peer*>(window->peer) : nullptr; }

QWidget* WidgetOf(HWND window)
{
    Peer* peer = PeerOf(window);
    return peer ? peer->Widget() : nullptr;
}

QtBackend::QtBackend()
    : m_dispatcher(QAbstractEventDispatcher::instance()), m_installation(*this, ShowMessageBox)
{
    connect(m_dispatcher, &QAbstractEventDispatcher::awake, this, [this] { CatchUp(); });
    m_nextFrame.setSingleShot(true);
    m_nextFrame.setTimerType(Qt::PreciseTimer);
    connect(&m_nextFrame, &QTimer::timeout, this, [this] { FrameTimerDue(); });
}

void QtBackend::WindowCreated(HWND window)
{
    Peer* peer = MakePeer(window);
    window->peer = peer;
    peer->Sync(ALL_CHANGES);
}

void QtBackend::DestroyPeer(HWND window)
{
    Peer* peer = PeerOf(window);
    window->peer = nullptr;
    if (auto* widget = dynamic_cast<PeerWidget*>(peer))
        widget->Detach();
    delete peer;
}

void QtBackend::AnswerBoxesWithOk()
{
    m_answersBoxesWithOk = true;
    AnswerOpenBoxesWithOk();
}

void QtBackend::Wake() { m_dispatcher->wakeUp(); }

void QtBackend::StartFrameTimer(int milliseconds) { m_nextFrame.start(milliseconds); }

void QtBackend::Sync(HWND window, UINT changes)
{
    if (Peer* peer = PeerOf(window)) {
        peer->Sync(changes);
        TellAccessibility(window, changes);
    }
}

// What the widgets' state changes made dirty is painted in the frame's own pass, each window's
// regions together, not in a later pass of its own.
void QtBackend::Synced() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

void QtBackend::UpdateNow(HWND) { FlushChanges(); }

void QtBackend::RunModalLoop(HWND dialog, const std::atomic<bool>& ended)
{
    while (!ended.load()) {
        QEventLoop loop;
        m_loops[dialog].push_back(&loop);
        loop.exec();
        std::erase(m_loops[dialog], &loop);
    }
    m_loops.erase(dialog);
}

void QtBackend::WakeModalLoop(HWND dialog)
{
    Post([this, dialog] {
        if (const auto found = m_loops.find(dialog); found != m_loops.end()) {
            for (QEventLoop* loop : found->second)
                loop->exit();
        }
    });
}

int QtBackend::ScreenDpi(HWND window, int index)
{
    const QWidget* widget = WidgetOf(window);
    const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    // Qt scales the window for the display by its device pixel ratio, so the window's own units
    // stay at the screen's logical dots per inch whatever the display's scale.
    const qreal dpi = index == LOGPIXELSX ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return qRound(dpi);
}

RECT QtBackend::ScreenWorkArea()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

void* QtBackend::PaintContext(HWND window)
{
    auto* dialog = dynamic_cast<DialogWidget*>(WidgetOf(window));
    return dialog ? dialog->Painter() : nullptr;
}

void QtBackend::EraseBackground(HDC dc)
{
    QPainter* painter = PainterOf(dc);
    if (QWidget* widget = WidgetOf(dc ? dc->window : nullptr); painter && widget)
        painter->fillRect(widget->rect(), widget->palette().window());
}

void QtBackend::DrawIcon(HDC dc, int x, int y, HICON icon)
{
    if (QPainter* painter = PainterOf(dc))
        painter->drawPixmap(x, y, m_images.Icon(icon).pixmap(::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON)));
}

void QtBackend::ToolTipTrack(HWND tip, LPCTSTR text, POINT screen)
{
    if (auto* peer = dynamic_cast<ToolTipPeer*>(PeerOf(tip)))
        peer->Track(QString::fromUtf8(text), QPoint(screen.x, screen.y));
}

void QtBackend::ToolTipHide(HWND tip)
{
    if (auto* peer = dynamic_cast<ToolTipPeer*>(PeerOf(tip)))
        peer->Hide();
}

// The chosen command is posted, so the command runs once the menu has closed.
void QtBackend::TrackSystemMenu(HWND window, HMENU menu, POINT screen)
{
    auto* popup = new QMenu(WidgetOf(window));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    for (const HMENU__::Item& item : menu->items) {
        if (item.flags & MF_SEPARATOR) {
            popup->addSeparator();
            continue;
        }
        QAction* action = popup->addAction(QString::fromStdString(item.text));
        action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
        const UINT_PTR id = item.id;
        connect(action, &QAction::triggered, popup, [window, id, screen] {
            ::PostMessage(window, WM_SYSCOMMAND, id, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
        });
    }
    popup->popup(QPoint(screen.x, screen.y));
}

void QtBackend::StartSystemMove(HWND window)
{
    if (QWidget* widget = WidgetOf(window); widget && widget->windowHandle())
        widget->windowHandle()->startSystemMove();
}

}  // namespace framework::qt
