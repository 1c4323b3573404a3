#include "FramePacer.h"

#include "FrameworkConstants.h"

namespace framework {

namespace {

constexpr std::chrono::milliseconds kFrame{FRAME_INTERVAL_MS};
constexpr std::chrono::milliseconds kSteadyFrame{STEADY_FRAME_INTERVAL_MS};

}  // namespace

FramePacer::FramePacer(std::function<void(int)> startTimer, std::function<void(HWND, UINT)> apply,
                       std::function<void()> applied)
    : m_startTimer(std::move(startTimer)), m_apply(std::move(apply)), m_applied(std::move(applied))
{
}

void FramePacer::Woken()
{
    if (!m_changed.Pending() || m_timerRunning)
        return;
    const auto since = std::chrono::steady_clock::now() - m_lastFlush;
    if (since >= kFrame)
        PacedFlush();
    StartTimer(since >= kFrame ? kFrame : kFrame - since);
}

void FramePacer::TimerDue()
{
    m_timerRunning = false;
    if (m_changed.Pending() || m_changed.StopExpectingCatchUp()) {
        PacedFlush();
        StartTimer(kSteadyFrame);
    }
}

// A flush the GUI thread asks for itself (a window's set-up repainting it at once) holds back no
// paced one: the window shown right after its set-up is shown at once, not a frame later.
void FramePacer::FlushNow()
{
    m_changed.TakeAll(m_apply);
    m_applied();
}

void FramePacer::PacedFlush()
{
    m_lastFlush = std::chrono::steady_clock::now();
    FlushNow();
}

void FramePacer::StartTimer(std::chrono::steady_clock::duration wait)
{
    m_changed.ExpectCatchUp();
    m_timerRunning = true;
    m_startTimer(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
}

}  // namespace framework
