#include "HeadlessBackend.h"

#include "FrameworkConstants.h"
#include "WindowRecord.h"

#include <cstdio>

namespace framework::headless {

void Observer::WindowChanged(HWND, UINT) {}
void Observer::WindowCreated(HWND) {}
void Observer::WindowDestroyed(HWND) {}
void Observer::ToolTipShown(HWND, LPCTSTR) {}
void Observer::ToolTipHidden(HWND) {}
void Observer::SystemMenuShown(HWND, HMENU) {}
void Observer::IconDrawn(HWND, int, int, HICON) {}

int Observer::MessageBox(LPCTSTR text, UINT)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
    return IDOK;
}

HeadlessBackend::HeadlessBackend()
    : m_observer(&m_defaultObserver),
      m_dpi(DEFAULT_SCREEN_DPI),
      m_screenArea(HEADLESS_SCREEN_AREA),
      m_installation(*this, [this](LPCTSTR text, UINT type) { return CurrentObserver().MessageBox(text, type); })
{
}

void HeadlessBackend::SetObserver(Observer* observer) { m_observer.store(observer ? observer : &m_defaultObserver); }

void HeadlessBackend::SetScreenDpi(int dpi) { m_dpi.store(dpi); }

void HeadlessBackend::SetScreenArea(const RECT& area) { m_screenArea = area; }

Observer& HeadlessBackend::CurrentObserver() { return *m_observer.load(); }

void HeadlessBackend::WindowCreated(HWND window) { CurrentObserver().WindowCreated(window); }

void HeadlessBackend::WindowDestroyed(HWND window)
{
    m_shownTips.erase(window);
    CurrentObserver().WindowDestroyed(window);
}

void HeadlessBackend::WindowChanged(HWND window, UINT changes) { CurrentObserver().WindowChanged(window, changes); }

void HeadlessBackend::UpdateNow(HWND) {}

void HeadlessBackend::Post(std::function<void()> call) { m_calls.Push(std::move(call)); }

void HeadlessBackend::RunModalLoop(HWND, const std::atomic<bool>& ended)
{
    while (!ended.load()) {
        if (std::function<void()> call = m_calls.WaitNext(ended))
            call();
    }
}

void HeadlessBackend::WakeModalLoop(HWND) { m_calls.Wake(); }

int HeadlessBackend::ScreenDpi(HWND, int) { return m_dpi.load(); }

RECT HeadlessBackend::ScreenWorkArea() { return m_screenArea; }

void* HeadlessBackend::PaintContext(HWND) { return nullptr; }

void HeadlessBackend::EraseBackground(HDC) {}

void HeadlessBackend::DrawIcon(HDC dc, int x, int y, HICON icon) { CurrentObserver().IconDrawn(dc->window, x, y, icon); }

void HeadlessBackend::ToolTipTrack(HWND tip, LPCTSTR text, POINT)
{
    const auto [shown, added] = m_shownTips.try_emplace(tip, text);
    if (!added && shown->second == text)
        return;
    shown->second = text;
    CurrentObserver().ToolTipShown(tip, text);
}

void HeadlessBackend::ToolTipHide(HWND tip)
{
    if (m_shownTips.erase(tip))
        CurrentObserver().ToolTipHidden(tip);
}

void HeadlessBackend::TrackSystemMenu(HWND window, HMENU menu, POINT) { CurrentObserver().SystemMenuShown(window, menu); }

void HeadlessBackend::StartSystemMove(HWND) {}

}  // namespace framework::headless
