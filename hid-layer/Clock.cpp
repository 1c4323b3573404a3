/*
 * Holds the process-wide current clock and both kinds of clock. Pause asks the installed one to
 * sleep, and SleepFor turns the length into a deadline for SleepUntil. Installing takes no
 * ownership, so a clock must outlive its installation and any call still using it.
 */
#include "Clock.h"

#include <thread>

namespace win32 {

namespace {
RealClock g_realClock;
std::atomic<Clock*> g_clock{&g_realClock};
}  // namespace

void Clock::SleepFor(Duration length)
{
    SleepUntil(Later(Now(), length));
}

Clock::Duration RealClock::Now()
{
    return std::chrono::steady_clock::now().time_since_epoch();
}

void RealClock::SleepUntil(Duration time)
{
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(time));
}

Clock::Duration VirtualClock::Now()
{
    return Duration(m_now.load(std::memory_order_acquire));
}

void VirtualClock::SleepUntil(Duration time)
{
    Duration::rep now = m_now.load(std::memory_order_relaxed);
    // A failed exchange reloads `now`, so time never moves back when another thread has already
    // passed this deadline.
    while (now < time.count() && !m_now.compare_exchange_weak(now, time.count(), std::memory_order_acq_rel)) {
    }
}

Clock::Duration Later(Clock::Duration now, Clock::Duration length)
{
    // Compared by subtraction because the sum itself could overflow; `length` must not be
    // negative.
    return now > Clock::Duration::max() - length ? Clock::Duration::max() : now + length;
}

Clock& CurrentClock()
{
    return *g_clock.load(std::memory_order_acquire);
}

void Pause(std::uint32_t milliseconds)
{
    CurrentClock().SleepFor(std::chrono::milliseconds(milliseconds));
}

Clock* InstallClock(Clock* clock)
{
    Clock* previous = g_clock.exchange(clock ? clock : &g_realClock, std::memory_order_acq_rel);
    // The real clock is reported as null, which InstallClock accepts to put it back.
    return previous == &g_realClock ? nullptr : previous;
}

}  // namespace win32
