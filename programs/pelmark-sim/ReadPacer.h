#pragma once
// When a gadget reads its next output report. Until then its interrupt OUT endpoint fills up
// (the kernel's function buffers a few reports) and then NAKs, so the host's write blocks, as on a
// real device that is busy.

#include "DeviceBehaviour.h"

#include <chrono>
#include <cstddef>
#include <optional>

namespace sim::uhid {

struct Pacing {
    Duration reportTime{0};                 // one output report at most every this long
    std::optional<std::size_t> pauseAfter;  // after taking this many reports ...
    Duration pauseTime{0};                  // ... it takes nothing for this long
};

class ReadPacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit ReadPacer(const Pacing& pacing) : m_pacing(pacing) {}

    // The device has read one report at `now`.
    void Took(Clock::time_point now);
    // Whether it reads at `now`; otherwise it waits until NextRead.
    bool Ready(Clock::time_point now) const { return now >= m_nextRead; }
    Clock::time_point NextRead() const { return m_nextRead; }

private:
    Pacing m_pacing;
    std::size_t m_taken = 0;
    Clock::time_point m_nextRead{};
};

}  // namespace sim::uhid
