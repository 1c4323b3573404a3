#pragma once
// The Qt 6 Widgets backend: each window is a widget (a tooltip: a timer and Qt's tooltip) behind
// its record; Qt repaints what a frame's changes touched. Changes and posted calls are taken up
// whenever the GUI thread's event dispatcher wakes, in nested event loops too: a Qt event posted
// behind the one being handled would wait until that handler returns, so a modal box opened from a
// posted call would freeze every window.

#include "BackendInstallation.h"
#include "PacedBackend.h"
#include "QtAccessibility.h"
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

class QtBackend final : public QObject, public PacedBackend {
public:
    // Needs a QApplication. Installs itself and its message box; the destructor puts back what was
    // there before.
    QtBackend();

    static QtBackend* Installed() { return InstalledBackend<QtBackend>(); }
    QtImages& Images() { return m_images; }

    // GUI thread: from now on every box, those up now included, is answered as its OK would be,
    // without waiting for the user.
    void AnswerBoxesWithOk();
    bool AnswersBoxesWithOk() const { return m_answersBoxesWithOk; }

    void WindowCreated(HWND window) override;
    void UpdateNow(HWND window) override;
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
    void Wake() override;
    void StartFrameTimer(int milliseconds) override;
    void Sync(HWND window, UINT changes) override;
    void Synced() override;
    void DestroyPeer(HWND window) override;

    QAbstractEventDispatcher* m_dispatcher;
    QtImages m_images;
    QTimer m_nextFrame;
    std::map<HWND, std::vector<QEventLoop*>> m_loops;  // GUI thread only
    bool m_answersBoxesWithOk = false;                 // GUI thread only
    AccessibleWindows m_accessible;
    BackendInstallation m_installation;
};

}  // namespace framework::qt
