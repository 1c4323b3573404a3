// Any text as a recording to replay: the parser accepts it or says why, never crashes; a run that
// does what an accepted recording holds plays it to its end without parting from it.

#include "Recording.h"
#include "ReplayHost.h"

#include <chrono>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sim::Recording recording;
    std::string error;
    if (!sim::ParseRecording(std::string_view(reinterpret_cast<const char*>(data), size), recording, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    win32::VirtualClock clock;
    win32::ScopedClock useClock(clock);
    const std::vector<sim::RecordedReport> reports = recording.reports;
    sim::ReplayHost host(std::move(recording), [](const std::string&) { std::abort(); });
    const auto paths = host.Enumerate();
    const auto connection = paths.empty() ? nullptr : host.Open(paths.front());
    if (!connection || !connection->Layout())
        std::abort();
    std::vector<std::uint8_t> report(0x10000);
    for (const sim::RecordedReport& recorded : reports) {
        std::size_t length = 0;
        // A reply is waited for however late it comes; a time-out ends any wait.
        const auto wait = recorded.kind == sim::RecordedReport::Kind::In ? win32::Clock::Duration::max()
                                                                         : win32::Clock::Duration(std::chrono::milliseconds(500));
        using Kind = sim::RecordedReport::Kind;
        const bool write = recorded.kind == Kind::Out || recorded.kind == Kind::Lost;
        // A recorded failed write fails again, as recorded.
        const bool played = write ? connection->Write(recorded.data) == (recorded.kind == Kind::Out)
                                  : connection->Read(report, length, wait) != win32::ReadOutcome::Failed;
        if (!played)
            std::abort();
    }
    if (host.Unplayed())
        std::abort();
    return 0;
}
