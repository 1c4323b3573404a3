#pragma once
// The Qt 6 Widgets backend: each window is a widget (a tooltip: a timer and Qt's tooltip) behind
// its record. A window changed on any thread is marked once, however often it changes before the
// GUI thread catches up, and the GUI thread is woken once; it then brings every marked widget to
// its window's latest state, at most once a frame, and Qt repaints what changed. Posted calls wait in a queue of their
// own. Both are taken up whenever the GUI thread's event dispatcher wakes, in nested event loops
// too: a Qt event posted behind the one being handled would wait until that handler returns, so a
// modal box opened from a posted call would freeze every window.

#include "Backend.h"
#include "CallQueue.h"
#include "FramePacer.h"
#include "MessageBox.h"
#include "QtImages.h"

#include <QObject>
#include <QTimer>

#include <map>
#include <vector>

class QAbstractEventDispatcher;
class QEventLoop;
class QWidget;

namespace framework::qt {

// What stands behind a window record here.
class Peer {
public:
    virtual ~Peer() = default;
    // Brings the peer to its record's state; `changes`: WindowChange bits.
    virtual void Sync(UINT changes) = 0;
    // The widget of a window, nullptr for a tooltip.
    virtual QWidget* Widget() = 0;
};

Peer* PeerOf(HWND window);
// The widget behind a window, or nullptr.
QWidget* WidgetOf(HWND window);

// Before the QApplication is made: how Qt is to bring the program's windows to the screen.
void ChoosePlatformSettings();

class QtBackend final : public QObject, public Backend {
public:
    // Needs a QApplication. Installs itself and its message box; the destructor puts back what was
    // there before.
    QtBackend();
    ~QtBackend() override;

    static QtBackend* Installed();
    QtImages& Images() { return m_images; }

    // Applies every pending state change now and paints what it changed (GUI thread).
    void FlushChanges();

    void WindowCreated(HWND window) override;
    void WindowDestroyed(HWND window) override;
    void WindowChanged(HWND window, UINT changes) override;
    void UpdateNow(HWND window) override;
    void Post(std::function<void()> call) override;
    void RunModalLoop(HWND dialog, const std::atomic<bool>& ended) override;
    void WakeModalLoop(HWND dialog) override;
    int ScreenDpi(HWND window, int index) override;
    RECT ScreenWorkArea() override;
    void* PaintContext(HWND window) override;
    void EraseBackground(HDC dc) override;
    void DrawIcon(HDC dc, int x, int y, HICON icon) override;
    void ToolTipTrack(HWND tip, LPCTSTR text, POINT screen) override;
    void ToolTipHide(HWND tip) override;
    void TrackSystemMenu(HWND window, HMENU menu, POINT screen) override;
    void StartSystemMove(HWND window) override;

private:
    // On the GUI thread, whenever its event dispatcher wakes.
    void CatchUp();

    QAbstractEventDispatcher* m_dispatcher;
    QtImages m_images;
    Backend* m_previousBackend = nullptr;
    MessageBoxHandler m_previousMessageBox;

    QTimer m_nextFrame;
    FramePacer m_pacer;
    CallQueue m_calls;

    std::map<HWND, std::vector<QEventLoop*>> m_loops;  // GUI thread only
};

}  // namespace framework::qt
