// How close a whole upload comes to what the USB link allows, and what the host adds per report.
// Run by `make bench`, or by hand:
//   build/release/tests/bench/upload_bench end-to-end   a full upload, 1 ms per report, real clock
//   build/release/tests/bench/upload_bench host-cost    a device that costs nothing, virtual clock
//   build/release/tests/bench/upload_bench start-up     process start to the dialog initialised
//   build/release/tests/bench/upload_bench wake-up      the machine alone: sleeps to each frame
// Each prints its figures as name=value lines. Everything runs on the headless backend with the
// main window's panel dialog (status panel and progress bar), as tests/engine's UploadWorld sets up.

#include "TimingHost.h"
#include "UploadWorld.h"

#include "FirmwareImage.h"
#include "HidDevice.h"
#include "UploadMessages.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

extern char** environ;

namespace {

using Micro = std::chrono::duration<double, std::micro>;
using Milli = std::chrono::duration<double, std::milli>;

// A full-speed interrupt endpoint takes one report per frame.
constexpr auto kUsbFrame = std::chrono::milliseconds(1);
constexpr double kPercentileMedian = 0.5;
constexpr double kPercentile99 = 0.99;
constexpr long kKilobytesPerMegabyte = 1024;

void Print(const char* name, double value) { std::printf("%s=%.3f\n", name, value); }
void Print(const char* name, long long value) { std::printf("%s=%lld\n", name, value); }

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

// The machine's CPU time so far, idle and in all, from /proc/stat's first line (in ticks).
struct CpuTimes {
    double idle = 0;
    double total = 0;
};

CpuTimes ReadCpuTimes()
{
    constexpr int kIdleField = 3;  // user nice system idle iowait irq softirq steal
    constexpr int kFields = 8;
    std::ifstream stat("/proc/stat");
    std::string cpu;
    stat >> cpu;
    CpuTimes times;
    for (int field = 0; field < kFields; ++field) {
        double ticks = 0;
        stat >> ticks;
        times.total += ticks;
        if (field == kIdleField)
            times.idle += ticks;
    }
    return times;
}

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
    script.reportTime = kUsbFrame;
    script.flashAfterQueries = 1;
    UploadWorld world({script});
    auto timing = std::make_shared<TimingHost>(win32::CurrentHidHost());
    win32::ScopedHidHost useTiming(timing);
    win32::RealClock realClock;
    win32::ScopedClock useRealClock(realClock);

    const CpuTimes before = ReadCpuTimes();
    const auto took = TimedUpload(world, true);
    const CpuTimes after = ReadCpuTimes();
    if (!took)
        return 1;
    const sim::PelmarkModel model = world.Model();
    const auto reports = static_cast<long long>(model.Log().size());
    const auto polls = static_cast<long long>(model.Queries());
    const double floorMs = static_cast<double>(reports) * Milli(kUsbFrame).count() + BOOT_PAUSE_MS +
                           static_cast<double>(polls) * POLL_INTERVAL_MS + DONE_DISPLAY_MS + HID_OPEN_PAUSE_MS +
                           HID_CLOSE_PAUSE_MS;
    // Frames the host left empty between two reports: each costs a whole frame. Over the
    // floor, beside them, are only the sleeps' own overshoot and the status reply's frame.
    // The one gap as long as the boot pause is that pause.
    const sim::Duration bootPause = std::chrono::milliseconds(BOOT_PAUSE_MS);
    long long missedFrames = 0;
    const auto& log = model.Log();
    for (std::size_t i = 1; i < log.size(); ++i) {
        if (log[i - 1].command != CMD_DATA || log[i].command != CMD_DATA)
            continue;
        sim::Duration gap = log[i].time - log[i - 1].time;
        if (gap >= bootPause)
            gap -= bootPause;
        missedFrames += gap / kUsbFrame - 1;
    }
    // How long after a report's frame the host offered the next one: the thread's wake-up from
    // the frame's sleep and its work on the next report. A frame is missed when this reaches one.
    const auto writes = timing->Writes();
    std::vector<double> lateness;
    for (std::size_t i = 1; i < log.size() && i < writes.size(); ++i) {
        const sim::Duration late = writes[i].at.time_since_epoch() - log[i - 1].time;
        if (log[i - 1].command == CMD_DATA && log[i].command == CMD_DATA && late < bootPause)
            lateness.push_back(Micro(late).count());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    Print("e2e_reports", reports);
    Print("e2e_polls", polls);
    Print("e2e_missed_frames", missedFrames);
    Print("e2e_next_write_late_us_median", Percentile(lateness, kPercentileMedian));
    Print("e2e_next_write_late_us_p99", Percentile(lateness, kPercentile99));
    Print("e2e_next_write_late_us_max", *std::max_element(lateness.begin(), lateness.end()));
    // A busy machine wakes the worker late: how idle it was while the upload ran.
    Print("e2e_machine_idle_percent", 100 * (after.idle - before.idle) / (after.total - before.total));
    Print("e2e_peak_rss_mb", static_cast<double>(usage.ru_maxrss) / kKilobytesPerMegabyte);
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
    std::vector<double> gaps;
    for (std::size_t i = 1; i < writes.size(); ++i)
        if (writes[i - 1].command == CMD_DATA && writes[i].command == CMD_DATA)
            gaps.push_back(Micro(writes[i].at - writes[i - 1].at).count());
    const std::string name(prefix);
    Print((name + "_data_reports").c_str(), static_cast<long long>(dataReports));
    Print((name + "_us_per_report_median").c_str(), Percentile(gaps, kPercentileMedian));
    Print((name + "_us_per_report_p99").c_str(), Percentile(gaps, kPercentile99));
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
    long long missedFrames = 0;
    sim::Duration next = (clock.Now() / kUsbFrame + 1) * kUsbFrame;
    for (int i = 0; i < kFrames; ++i) {
        clock.SleepUntil(next);
        const sim::Duration now = clock.Now();
        lateness.push_back(Micro(now - next).count());
        const sim::Duration following = (now / kUsbFrame + 1) * kUsbFrame;
        missedFrames += (following - next) / kUsbFrame - 1;
        next = following;
    }
    Print("wake_up_late_us_median", Percentile(lateness, kPercentileMedian));
    Print("wake_up_late_us_p99", Percentile(lateness, kPercentile99));
    Print("wake_up_missed_frames_percent", kPercent * static_cast<double>(missedFrames) / kFrames);
    return 0;
}

// The child notes when its dialog has been initialised; the parent, when it started the child.
constexpr std::string_view kStartUpChild = "start-up-child";

int StartUpChild()
{
    UploadWorld world;
    world.Run([](CFirmwareUploader&, PanelDialog&) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("%lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
    });
    return 0;
}

int StartUp()
{
    char self[] = "/proc/self/exe";
    int out[2];
    if (pipe(out) != 0)
        return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string child(kStartUpChild);
    char* argv[] = {self, child.data(), nullptr};
    const auto start = std::chrono::steady_clock::now().time_since_epoch();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0)
        return 1;
    char text[64] = {};
    const ssize_t got = read(out[0], text, sizeof text - 1);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 1;
    const std::chrono::nanoseconds initialised(std::stoll(text));
    Print("headless_start_up_ms", Milli(initialised - start).count());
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
