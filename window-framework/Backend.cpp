/*
 * Holds the one backend pointer that the framework calls through, and the tooltip delay, both
 * atomic so that any thread may read them. The pointer starts at a do-nothing backend and is never
 * null, so callers use CurrentBackend without a check.
 */
#include "Backend.h"

#include "FrameworkConstants.h"

namespace {

// Without a backend windows are state alone: nothing is shown, posted calls are dropped and a
// modal dialog ends at once.
class StateOnlyBackend final : public framework::Backend {
public:
    void WindowCreated(HWND) override {}
    void WindowDestroyed(HWND) override {}
    void WindowChanged(HWND, UINT) override {}
    void UpdateNow(HWND) override {}
    void Post(std::function<void()>) override {}
    void RunModalLoop(HWND, const std::atomic<bool>&) override {}
    void WakeModalLoop(HWND) override {}
    int ScreenDpi(HWND, int) override { return framework::DEFAULT_SCREEN_DPI; }
    RECT ScreenWorkArea() override { return {0, 0, 0, 0}; }
    void* PaintContext(HWND) override { return nullptr; }
    void EraseBackground(HDC) override {}
    void DrawIcon(HDC, int, int, HICON) override {}
    void ToolTipTrack(HWND, LPCTSTR, POINT) override {}
    void ToolTipHide(HWND) override {}
    void TrackSystemMenu(HWND, HMENU, POINT) override {}
    void StartSystemMove(HWND) override {}
};

StateOnlyBackend g_stateOnly;
std::atomic<framework::Backend*> g_backend{&g_stateOnly};
std::atomic<int> g_toolTipDelay{framework::TOOLTIP_INITIAL_DELAY_MS};

}  // namespace

namespace framework {

Backend& CurrentBackend() { return *g_backend.load(std::memory_order_acquire); }

// Null stands for the do-nothing backend both ways: it installs that one, and comes back when that
// one was installed. The result can therefore be handed to a later SetBackend to restore what was
// there before. The release half of the exchange pairs with the acquire in CurrentBackend: a
// thread that loads the new pointer also sees the backend's earlier set-up.
Backend* SetBackend(Backend* backend)
{
    Backend* previous = g_backend.exchange(backend ? backend : &g_stateOnly, std::memory_order_acq_rel);
    return previous == &g_stateOnly ? nullptr : previous;
}

void SetToolTipInitialDelay(int milliseconds) { g_toolTipDelay.store(milliseconds); }

int ToolTipInitialDelay() { return g_toolTipDelay.load(); }

}  // namespace framework
