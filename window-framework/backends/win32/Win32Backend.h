#pragma once
// The native Win32 backend: each window is a real native window behind its record (dialogs from
// in-memory templates of the framework's own, common controls, a comctl32 tooltip); a frame
// invalidates only what changed. The GUI thread is woken by a message posted to a hidden window,
// which nested native loops (message boxes, menus, a modal dialog's loop) dispatch too, so nothing
// waits for an outer loop.

#include "BackendInstallation.h"
#include "NativeWindows.h"
#include "PacedBackend.h"

#include <chrono>
#include <thread>

namespace framework::win32 {

// The native window behind a record, or nullptr.
native::Window NativeOf(HWND window);

class Win32Backend final : public PacedBackend, private native::Events {
public:
    // Installs itself and its message box; the destructor puts back what was there before. The
    // constructing thread is the GUI thread.
    Win32Backend();
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    static Win32Backend* Installed() { return InstalledBackend<Win32Backend>(); }
    bool Started() const { return m_native.started; }
    bool OnGuiThread() const { return std::this_thread::get_id() == m_guiThread; }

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
    // The native side's time: it starts before the backend is installed and stops after.
    struct NativeSession {
        explicit NativeSession(native::Events& events) : started(native::Start(events)) {}
        ~NativeSession() { native::Stop(); }
        NativeSession(const NativeSession&) = delete;
        NativeSession& operator=(const NativeSession&) = delete;
        bool started;
    };

    void Wake() override;
    void StartFrameTimer(int milliseconds) override;
    void Sync(HWND window, UINT changes) override;
    void DestroyPeer(HWND window) override;

    void ShiftKey(bool down) override;
    void Input(native::Record record, unsigned message, std::uintptr_t wParam, std::intptr_t lParam, native::Point screen) override;
    void SystemCommand(native::Record record, std::uintptr_t command, std::intptr_t lParam) override;
    void SystemMenuOpening(native::Record record) override;
    void Paint(native::Record record, void* dc) override;
    void Placed(native::Record record, native::Rect clientOnScreen, native::Rect frame) override;
    void Minimized(native::Record record, bool minimized) override;
    void Focused(native::Record record) override;
    ButtonFace Face(native::Record record) override;
    void ScaleChanged(native::Record record) override;
    void Woken() override;
    void FrameDue() override;

    void MirrorSystemMenu(HWND window);
    void ShowToolTipNow(HWND tip);

    std::thread::id m_guiThread;
    HWND m_painting = nullptr;  // GUI thread only
    void* m_paintDc = nullptr;
    NativeSession m_native;
    BackendInstallation m_installation;
};

}  // namespace framework::win32
