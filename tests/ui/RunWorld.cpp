#include "RunWorld.h"

#include "FirmwareUploader.h"
#include "Script.h"

#include <gtest/gtest.h>

namespace {

// The middle of the main section: it runs from about 1.1 s to 21.7 s at a millisecond a report.
constexpr std::chrono::seconds MAIN_SECTION_MIDDLE{10};

std::shared_ptr<sim::SimHost> MakeHost(const std::string& text)
{
    sim::Script script;
    std::string error;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(sim::ParseScript(text, script, error)) << error;
    return std::make_shared<sim::SimHost>(script);
}

HoldingClock::Point SleepOf(std::chrono::milliseconds length)
{
    // Matches on exact length, wherever it falls: for 100 ms, a sleep from 300 to 400 ms fits, one
    // from 300 to 401 ms does not.
    return [length](win32::Clock::Duration now, win32::Clock::Duration until) { return until - now == length; };
}

}  // namespace

RunWorld::RunWorld(const std::string& script) : SimWorld(MakeHost(script))
{
    m_previousLauncher = framework::SetThreadLauncher([this](std::function<void()> body, UINT) {
        if (refuseWorkers)
            return false;
        std::lock_guard lock(m_mutex);
        m_workers.emplace_back(std::move(body));
        return true;
    });
}

RunWorld::~RunWorld()
{
    boxHold.Release();
    clockHold.Release();
    for (std::thread& worker : m_workers)
        worker.join();
    framework::SetThreadLauncher(std::move(m_previousLauncher));
}

int RunWorld::WorkersStarted()
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_workers.size());
}

HoldingClock::Point DuringBootPause() { return SleepOf(std::chrono::milliseconds(BOOT_PAUSE_MS)); }

HoldingClock::Point DuringMainSection()
{
    // Looks only at when a sleep begins: one at 9.999 s passes, the first at 10 s or later is
    // held.
    return [](win32::Clock::Duration now, win32::Clock::Duration) { return now >= MAIN_SECTION_MIDDLE; };
}

HoldingClock::Point DuringPolling() { return SleepOf(std::chrono::milliseconds(POLL_INTERVAL_MS)); }
