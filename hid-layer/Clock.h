#pragma once
// The clock that every pause and wait of the slot and the engine goes through. The real one by default;
// tests install a virtual one, under which a sleep or a wait ends at once with time moved on by
// exactly its length, so long time-outs run in microseconds with exact timings.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace win32 {

class Clock {
public:
    // Time since the clock's own epoch.
    using Duration = std::chrono::nanoseconds;

    virtual ~Clock() = default;
    virtual Duration Now() = 0;
    // Returns once Now() has reached `time`; at once when it already has.
    virtual void SleepUntil(Duration time) = 0;

    void SleepFor(Duration length);
};

class RealClock final : public Clock {
public:
    Duration Now() override;
    void SleepUntil(Duration time) override;
};

// Starts at 0. Time moves only when a sleep or wait asks it to, by exactly that much, so one thread
// driving it sees the same times on every run. Safe to share between threads: concurrent sleepers
// each move time to at least the end of their own sleep. Times stay exact while one thread drives
// it (the upload's worker) and the others wait by other means (a join, a condition).
class VirtualClock final : public Clock {
public:
    Duration Now() override;
    void SleepUntil(Duration time) override;

private:
    std::atomic<Duration::rep> m_now{0};
};

// `now` + `length`, held at the end of time instead of overflowing (an endless wait).
Clock::Duration Later(Clock::Duration now, Clock::Duration length);

Clock& CurrentClock();

// Pauses the calling thread for `milliseconds` on the installed clock.
void Pause(std::uint32_t milliseconds);

// Installs `clock` (nullptr: the real one) and returns the one it replaces.
Clock* InstallClock(Clock* clock);

// Installs a clock for its own lifetime.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) : m_previous(InstallClock(&clock)) {}
    ~ScopedClock() { InstallClock(m_previous); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* m_previous;
};

}  // namespace win32
