// How close a whole upload comes to what the USB link allows, and what the host adds per report.
// Run by `make bench`, or by hand:
//   build/release/tests/bench/upload_bench end-to-end   a full upload, 1 ms per report, real clock
//   build/release/tests/bench/upload_bench host-cost    a device that costs nothing, virtual clock
//   build/release/tests/bench/upload_bench start-up     process start to the dialog initialised
//   build/release/tests/bench/upload_bench wake-up      the machine alone: sleeps to each frame
// Each prints its figures as name=value lines. Everything runs on the headless backend with the
// main window's panel dialog (status panel and progress bar), as tests/engine's UploadWorld sets up.

#include "BenchFigures.h"
#include "TimingHost.h"
#include "UploadWorld.h"

#include "FirmwareImage.h"
#include "FrameworkConstants.h"
#include "UploadMessages.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace bench;

// Runs one upload and returns how long Run took, or nothing when it did not deliver the image.
std::optional<Milli> TimedUpload(UploadWorld& world, bool withProgress)
{
    std::int32_t result = -1;
    Milli took{};
    world.Run(
        [&](CFirmwareUploader& uploader, PanelDialog&) {
            const auto start = std::chrono::steady_clock::now();
            result = uploader.Run();
            took = std::chrono::steady_clock::now() - start;
        },
        withProgress);
    const sim::PelmarkModel model = world.Model();
    if (result != UPLOAD_SUCCEEDED || !model.Matches({g_FirmwareImage, FIRMWARE_IMAGE_SIZE})) {
        std::fprintf(stderr, "the upload failed (result %d)\n", result);
        return std::nullopt;
    }
    return took;
}

int EndToEnd()
{
    sim::DeviceScript script;
    script.reportTime = USB_FRAME;
    script.flashAfterQueries = 1;
    UploadWorld world({script});
    auto timing = std::make_shared<TimingHost>(win32::CurrentHidHost());
    win32::ScopedHidHost useTiming(timing);
    win32::RealClock realClock;
    win32::ScopedClock useRealClock(realClock);

    const CpuTimes before = ReadCpuTimes();
    const double cpuBefore = ProcessCpuUs();
    const auto took = TimedUpload(world, true);
    const double cpuUs = ProcessCpuUs() - cpuBefore;
    const CpuTimes after = ReadCpuTimes();
    if (!took)
        return 1;
    const sim::PelmarkModel model = world.Model();
    const auto reports = static_cast<long long>(model.Log().size());
    const auto polls = static_cast<long long>(model.Queries());
    const double floorMs = FloorMs(reports, polls);
    // Over the floor, beside the missed frames, are only the sleeps' own overshoot and the status
    // reply's frame.
    const long long missedFrames = MissedFrames(model.Log());
    const std::vector<double> lateness = NextWriteLatenessUs(model.Log(), timing->Writes());
    Print("e2e_reports", reports);
    Print("e2e_polls", polls);
    Print("e2e_missed_frames", missedFrames);
    Print("e2e_next_write_late_us_median", Percentile(lateness, PERCENTILE_MEDIAN));
    Print("e2e_next_write_late_us_p99", Percentile(lateness, PERCENTILE_99));
    Print("e2e_next_write_late_us_max", *std::max_element(lateness.begin(), lateness.end()));
    // A busy machine wakes the worker late: how idle it was while the upload ran.
    Print("e2e_machine_idle_percent", IdlePercent(before, after));
    // What the process spent of a core per report: its sleeps' wake-ups and its work.
    Print("e2e_cpu_us_per_report", cpuUs / static_cast<double>(reports));
    Print("e2e_peak_rss_mb", PeakRssMb());
    Print("e2e_run_ms", took->count());
    Print("e2e_floor_ms", floorMs);
    Print("ratio_to_floor", took->count() / floorMs);
    return 0;
}

// The gaps from each data report's write to the next data report's write.
int HostCost(const char* prefix, bool withProgress)
{
    UploadWorld world({sim::DeviceScript{}});
    auto timing = std::make_shared<TimingHost>(win32::CurrentHidHost());
    win32::ScopedHidHost useTiming(timing);
    if (!TimedUpload(world, withProgress))
        return 1;
    const auto writes = timing->Writes();
    const auto dataReports = std::count_if(writes.begin(), writes.end(), [](const TimingHost::Write& write) {
        return write.command == CMD_DATA;
    });
    const std::vector<double> gaps = DataReportGapsUs(writes);
    const std::string name(prefix);
    Print((name + "_data_reports").c_str(), static_cast<long long>(dataReports));
    Print((name + "_us_per_report_median").c_str(), Percentile(gaps, PERCENTILE_MEDIAN));
    Print((name + "_us_per_report_p99").c_str(), Percentile(gaps, PERCENTILE_99));
    return 0;
}

// What the machine itself allows: a thread that does nothing but sleep to the start of each frame
// on the real clock, as the upload's writes do. The frames it misses, the upload misses too.
int WakeUp()
{
    constexpr int kFrames = 10000;
    constexpr double kPercent = 100;
    win32::RealClock clock;
    std::vector<double> lateness;
    lateness.reserve(kFrames);
    long long missedFrames = 0;
    const double cpuBefore = ThreadCpuUs();
    sim::Duration next = (clock.Now() / USB_FRAME + 1) * USB_FRAME;
    for (int i = 0; i < kFrames; ++i) {
        clock.SleepUntil(next);
        const sim::Duration now = clock.Now();
        lateness.push_back(Micro(now - next).count());
        const sim::Duration following = (now / USB_FRAME + 1) * USB_FRAME;
        missedFrames += (following - next) / USB_FRAME - 1;
        next = following;
    }
    // The floor of any upload's CPU per report here: a sleep to a frame and the wake-up from it.
    Print("wake_up_cpu_us_per_sleep", (ThreadCpuUs() - cpuBefore) / kFrames);
    Print("wake_up_late_us_median", Percentile(lateness, PERCENTILE_MEDIAN));
    Print("wake_up_late_us_p99", Percentile(lateness, PERCENTILE_99));
    Print("wake_up_missed_frames_percent", kPercent * static_cast<double>(missedFrames) / kFrames);

    // What the window's GUI thread pays per frame of a run before it paints anything: a sleep as
    // long as one between two frames, and the wake-up from it, which costs more the longer the
    // thread slept.
    constexpr int kWindowFrames = 100;
    const double frameCpuBefore = ThreadCpuUs();
    for (int i = 0; i < kWindowFrames; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(framework::STEADY_FRAME_INTERVAL_MS));
    Print("wake_up_cpu_us_per_window_frame_sleep", (ThreadCpuUs() - frameCpuBefore) / kWindowFrames);
    return 0;
}

// The child notes when its dialog has been initialised; the parent, when it started the child.
constexpr std::string_view kStartUpChild = "start-up-child";

int StartUpChild()
{
    UploadWorld world;
    world.Run([](CFirmwareUploader&, PanelDialog&) { PrintNowForParent(); });
    return 0;
}

int StartUp()
{
    const double ms = ChildStartUpMs(kStartUpChild);
    if (ms < 0)
        return 1;
    Print("headless_start_up_ms", ms);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "end-to-end")
        return EndToEnd();
    if (mode == "host-cost")
        return HostCost("headless", true) | HostCost("engine_slot", false);
    if (mode == "start-up")
        return StartUp();
    if (mode == "wake-up")
        return WakeUp();
    if (mode == kStartUpChild)
        return StartUpChild();
    std::fprintf(stderr, "usage: %s end-to-end | host-cost | start-up | wake-up\n", argv[0]);
    return 2;
}
