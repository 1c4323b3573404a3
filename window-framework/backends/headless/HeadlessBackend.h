#pragma once
// The headless backend: windows are their state alone, with no pixels. A program (pelmark-flash)
// or a test observes the state changes as they happen, and drives the windows with input made
// here, which takes the same way through the framework as a user's input on screen. A modal loop
// runs the calls posted to it (PostMessage, EndDialog from any thread) until its dialog ends.

#include "BackendInstallation.h"
#include "CallQueue.h"
#include "WinTypes.h"

#include <map>
#include <string>

namespace framework::headless {

// Told of every change, on the thread that made it, before the window call returns.
class Observer {
public:
    virtual ~Observer() = default;
    // `changes`: WindowChange bits; CHANGE_REPAINT for each UpdateWindow. Read the new state
    // through the window calls (IsWindowVisible, GetWindowText, PBM_GETPOS, ...).
    virtual void WindowChanged(HWND window, UINT changes);
    virtual void WindowCreated(HWND window);
    virtual void WindowDestroyed(HWND window);
    // A message box was asked for; the answer is what the caller gets. By default the text goes
    // to standard output and the answer is IDOK.
    virtual int MessageBox(LPCTSTR text, UINT type);
    virtual void ToolTipShown(HWND tip, LPCTSTR text);
    virtual void ToolTipHidden(HWND tip);
    virtual void SystemMenuShown(HWND window, HMENU menu);
    virtual void IconDrawn(HWND window, int x, int y, HICON icon);
};

class HeadlessBackend final : public Backend {
public:
    // Installs itself and its message box; the destructor puts back what was there before.
    HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // The headless backend installed now, or nullptr (a program reaches its backend this way).
    static HeadlessBackend* Installed() { return InstalledBackend<HeadlessBackend>(); }

    // nullptr: the default observer, which only writes message boxes to standard output.
    void SetObserver(Observer* observer);
    void SetScreenDpi(int dpi);
    void SetScreenArea(const RECT& area);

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
    Observer& CurrentObserver();

    Observer m_defaultObserver;
    std::atomic<Observer*> m_observer;
    std::atomic<int> m_dpi;
    CallQueue m_calls;
    RECT m_screenArea;
    std::map<HWND, std::string> m_shownTips;  // window thread only
    BackendInstallation m_installation;
};

// Input as a user makes it, on the window thread. Mouse positions are client coordinates of the
// top-level window `window`; the input goes to the window that takes it there, and from a press
// until the release to the window pressed (as a mouse capture does).
void MoveMouse(HWND window, POINT point);
void PressMouse(HWND window, POINT point);
void ReleaseMouse(HWND window, POINT point);
void Click(HWND window, POINT point);
// A right-click: the buttons, then the context menu.
void RightClick(HWND window, POINT point);
// WM_KEYDOWN then WM_KEYUP, for the window with the keyboard focus if it lies within `window`,
// else for `window`; with Shift held if `shift`.
void PressKey(HWND window, UINT virtualKey, bool shift = false);
// The window's close box.
void ClickCloseBox(HWND window);

}  // namespace framework::headless
