#pragma once
// When a backend's GUI thread brings its windows to their records' state: at most once a frame.
// While changes keep coming (a run's progress), a frame timer runs and each tick catches up, so
// the thread making the changes wakes nobody; the ticks after the first come at the steady rate.
// A tick that finds nothing stops the timer, and the next change wakes the GUI thread again.

#include "ChangeList.h"

#include <chrono>
#include <functional>

namespace framework {

class FramePacer {
public:
    // `startTimer(ms)`: TimerDue once, on the GUI thread, after `ms`. `apply`: brings one window up
    // to date with its gathered changes; `applied`: after each catch-up, once every window has.
    FramePacer(std::function<void(int)> startTimer, std::function<void(HWND, UINT)> apply,
               std::function<void()> applied);

    // Any thread. True when the GUI thread must be woken, then to call Woken.
    bool Mark(HWND window, UINT changes) { return m_changed.Mark(window, changes); }
    void Forget(HWND window) { m_changed.Forget(window); }

    // The GUI thread: it woke up; its frame timer ran out; it must be up to date now.
    void Woken();
    void TimerDue();
    void FlushNow();

private:
    void PacedFlush();
    void StartTimer(std::chrono::steady_clock::duration wait);

    ChangeList m_changed;
    std::function<void(int)> m_startTimer;
    std::function<void(HWND, UINT)> m_apply;
    std::function<void()> m_applied;
    std::chrono::steady_clock::time_point m_lastFlush{};
    bool m_timerRunning = false;
};

}  // namespace framework
