#pragma once
// What a backend (Qt, headless) does for the framework's windows. The framework keeps each
// window's state in its record and tells the backend what changed; the backend shows it.
// A program installs exactly one backend; without one, windows are state alone.

#include "WinTypes.h"

#include <atomic>
#include <functional>

namespace framework {

// What changed in a window (bits of WindowChanged's `changes`).
enum WindowChange : UINT {
    CHANGE_VISIBLE = 1u << 0,     // shown or hidden
    CHANGE_TEXT = 1u << 1,        // window text (title of a top-level window)
    CHANGE_PROGRESS = 1u << 2,    // progress position or range
    CHANGE_STATE = 1u << 3,       // pressed, focused or enabled
    CHANGE_ICON = 1u << 4,        // big or small icon
    CHANGE_GEOMETRY = 1u << 5,    // position or size
    CHANGE_SHOW_STATE = 1u << 6,  // minimised or restored
    CHANGE_REPAINT = 1u << 7,     // UpdateWindow was called
};

class Backend {
public:
    virtual ~Backend() = default;

    // On the window's thread, when a window has been made and before its record goes.
    virtual void WindowCreated(HWND window) = 0;
    virtual void WindowDestroyed(HWND window) = 0;

    // On any thread, after the window's state has changed. Returns without waiting for the
    // window's thread.
    virtual void WindowChanged(HWND window, UINT changes) = 0;

    // On the window's thread: bring the window's pixels up to date before returning.
    virtual void UpdateNow(HWND window) = 0;

    // On any thread: run `call` on the windows' thread soon, after the calls posted before it.
    virtual void Post(std::function<void()> call) = 0;

    // On the window's thread: handle events until `ended` is true. WakeModalLoop, from any thread,
    // makes the loop look at `ended` again.
    virtual void RunModalLoop(HWND dialog, const std::atomic<bool>& ended) = 0;
    virtual void WakeModalLoop(HWND dialog) = 0;

    // Logical dots per inch of the screen the window is on, in the window's own units: a backend
    // that scales windows for the display gives 96 at every scale it scales for. `index` is
    // LOGPIXELSX or LOGPIXELSY.
    virtual int ScreenDpi(HWND window, int index) = 0;
    // The part of the screen a window without owner is centred in, in screen coordinates.
    virtual RECT ScreenWorkArea() = 0;

    // Painting, on the window's thread. PaintContext is what the window is being painted with
    // during its WM_PAINT (nullptr outside of one).
    virtual void* PaintContext(HWND window) = 0;
    virtual void EraseBackground(HDC dc) = 0;
    virtual void DrawIcon(HDC dc, int x, int y, HICON icon) = 0;

    // Tooltips, on the window's thread. Track: the pointer is at `screen` over a tool with `text`;
    // show it once the pointer has rested there (at once if already shown with this text).
    virtual void ToolTipTrack(HWND tip, LPCTSTR text, POINT screen) = 0;
    virtual void ToolTipHide(HWND tip) = 0;

    // The system menu, on the window's thread: show `menu` at `screen`; the command chosen comes
    // back to the window as WM_SYSCOMMAND.
    virtual void TrackSystemMenu(HWND window, HMENU menu, POINT screen) = 0;
    // SC_MOVE: let the user move the window.
    virtual void StartSystemMove(HWND window) = 0;
};

Backend& CurrentBackend();
// Installs `backend` (nullptr: none) and returns the one installed before.
Backend* SetBackend(Backend* backend);

// The tooltip delay every tooltip uses from now on (tests shorten it).
void SetToolTipInitialDelay(int milliseconds);
int ToolTipInitialDelay();

}  // namespace framework
