#include "PacedBackend.h"

#include <utility>

namespace framework {

PacedBackend::PacedBackend()
    : m_pacer([this](int milliseconds) { StartFrameTimer(milliseconds); },
              [this](HWND window, UINT changes) { Sync(window, changes); }, [this] { Synced(); })
{
}

// A change gathered for a window that is going would reach a peer that is gone.
void PacedBackend::WindowDestroyed(HWND window)
{
    m_pacer.Forget(window);
    DestroyPeer(window);
}

void PacedBackend::WindowChanged(HWND window, UINT changes)
{
    if (m_pacer.Mark(window, changes))
        Wake();
}

void PacedBackend::Post(std::function<void()> call)
{
    m_calls.Push(std::move(call));
    Wake();
}

void PacedBackend::FlushChanges() { m_pacer.FlushNow(); }

void PacedBackend::CatchUp()
{
    m_pacer.Woken();
    m_calls.RunAll();
}

void PacedBackend::FrameTimerDue() { m_pacer.TimerDue(); }

}  // namespace framework
