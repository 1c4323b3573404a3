#pragma once
// The native Win32 backend: each window is a real native window behind its record (dialogs from
// in-memory templates of the framework's own, common controls, a comctl32 tooltip). A window
// changed on any thread is marked once and the GUI thread woken once, by a message posted to a
// hidden window; the GUI thread then brings every marked window to its latest state, at most once a
// frame, and invalidates only what changed. Posted calls take the same wake. Nested native loops
// (message boxes, menus, a modal dialog's loop) dispatch that message too, so nothing waits for
// an outer loop.

#include "Backend.h"
#include "CallQueue.h"
#include "FramePacer.h"
#include "MessageBox.h"
#include "NativeWindows.h"

#include <chrono>
#include <thread>

namespace framework::win32 {

// The native window behind a record, or nullptr.
native::Window NativeOf(HWND window);

class Win32Backend final : public Backend, private native::Events {
public:
    // Installs itself and its message box; the destructor puts back what was there before. The
    // constructing thread is the GUI thread.
    Win32Backend();
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    static Win32Backend* Installed();
    bool Started() const { return m_started; }
    bool OnGuiThread() const { return std::this_thread::get_id() == m_guiThread; }

    // Applies every pending state change now (GUI thread).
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
    void Input(native::Record record, unsigned message, std::uintptr_t wParam, std::intptr_t lParam, native::Point screen) override;
    void SystemCommand(native::Record record, std::uintptr_t command, std::intptr_t lParam) override;
    void SystemMenuOpening(native::Record record) override;
    void Paint(native::Record record, void* dc) override;
    void Placed(native::Record record, native::Rect clientOnScreen, native::Rect frame) override;
    void Minimized(native::Record record, bool minimized) override;
    void Focused(native::Record record) override;
    unsigned ButtonImage(native::Record record) override;
    void Woken() override;
    void FrameDue() override;

    void Sync(HWND window, UINT changes);
    void MirrorSystemMenu(HWND window);
    void ShowToolTipNow(HWND tip);

    std::thread::id m_guiThread;
    bool m_started = false;
    Backend* m_previousBackend = nullptr;
    MessageBoxHandler m_previousMessageBox;

    FramePacer m_pacer;
    CallQueue m_calls;

    HWND m_painting = nullptr;  // GUI thread only
    void* m_paintDc = nullptr;
};

}  // namespace framework::win32
