/*
 * Turns clocks, kernel counters and recorded upload logs into the figures the benchmarks print.
 * The log functions walk neighbouring entries and keep only pairs in which both are data reports,
 * so begin, status and finish messages never count as gaps. Start-up time is measured across two
 * processes: ChildStartUpMs runs this program again and reads the time that PrintNowForParent
 * writes to the pipe.
 */
#include "BenchFigures.h"

#include "FirmwareUploader.h"
#include "UploadMessages.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

// POSIX leaves this declaration to the program; it passes the parent's environment on to the
// child.
extern char** environ;

namespace bench {

namespace {
// Linux reports ru_maxrss in kilobytes.
constexpr double KILOBYTES_PER_MEGABYTE = 1024;
}  // namespace

void Print(const char* name, double value) { std::printf("%s=%.3f\n", name, value); }
void Print(const char* name, long long value) { std::printf("%s=%lld\n", name, value); }

// Takes its own copy because nth_element reorders it. The rank is rounded down without
// interpolation: for 10 values and 0.99, 0.99 x 9 = 8.91 picks index 8, the ninth smallest. The
// fraction must lie between 0 and 1, and an empty list gives 0.
double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

namespace {

double CpuClockUs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

}  // namespace

double ProcessCpuUs() { return CpuClockUs(CLOCK_PROCESS_CPUTIME_ID); }

double ThreadCpuUs() { return CpuClockUs(CLOCK_THREAD_CPUTIME_ID); }

double PeakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / KILOBYTES_PER_MEGABYTE;
}

CpuTimes ReadCpuTimes()
{
    constexpr int IDLE_FIELD = 3;  // user nice system idle iowait irq softirq steal
    // Stops before the guest fields, whose time Linux already includes in user and nice.
    constexpr int FIELDS = 8;
    std::ifstream stat("/proc/stat");
    std::string cpu;
    // Skips the line's leading label so that the numbers can be read in order.
    stat >> cpu;
    CpuTimes times;
    for (int field = 0; field < FIELDS; ++field) {
        double ticks = 0;
        stat >> ticks;
        times.total += ticks;
        if (field == IDLE_FIELD)
            times.idle += ticks;
    }
    return times;
}

double IdlePercent(const CpuTimes& before, const CpuTimes& after)
{
    constexpr double PERCENT = 100;
    return PERCENT * (after.idle - before.idle) / (after.total - before.total);
}

double FloorMs(long long reports, long long polls)
{
    // The frame count is in milliseconds, so each report adds 1 ms to the polls and fixed pauses.
    return static_cast<double>(reports) * Milli(USB_FRAME).count() + BOOT_PAUSE_MS +
           static_cast<double>(polls) * POLL_INTERVAL_MS + DONE_DISPLAY_MS + HID_OPEN_PAUSE_MS + HID_CLOSE_PAUSE_MS;
}

long long MissedFrames(const std::vector<sim::LogEntry>& log)
{
    const sim::Duration bootPause = std::chrono::milliseconds(BOOT_PAUSE_MS);
    long long missed = 0;
    for (std::size_t i = 1; i < log.size(); ++i) {
        if (log[i - 1].command != CMD_DATA || log[i].command != CMD_DATA)
            continue;
        // With a 1 ms frame, a gap of 1 ms means no frame was missed and one of 3 ms means two. A
        // gap that holds the boot pause has it taken off first, so only the rest is counted.
        sim::Duration gap = log[i].time - log[i - 1].time;
        if (gap >= bootPause)
            gap -= bootPause;
        missed += gap / USB_FRAME - 1;
    }
    return missed;
}

std::vector<double> DataReportGapsUs(const std::vector<TimingHost::Write>& writes)
{
    std::vector<double> gaps;
    for (std::size_t i = 1; i < writes.size(); ++i)
        if (writes[i - 1].command == CMD_DATA && writes[i].command == CMD_DATA)
            gaps.push_back(Micro(writes[i].at - writes[i - 1].at).count());
    return gaps;
}

std::vector<double> NextWriteLatenessUs(const std::vector<sim::LogEntry>& log,
                                        const std::vector<TimingHost::Write>& writes)
{
    const sim::Duration bootPause = std::chrono::milliseconds(BOOT_PAUSE_MS);
    std::vector<double> lateness;
    for (std::size_t i = 1; i < log.size() && i < writes.size(); ++i) {
        // Both times must count from the same epoch. If the device took a report at 10.00 ms and
        // the next write came at 10.12 ms, the lateness is 120 µs. Writes and log entries are
        // paired by index, so an extra entry in one would shift all later pairs.
        const sim::Duration late = writes[i].at.time_since_epoch() - log[i - 1].time;
        if (log[i - 1].command == CMD_DATA && log[i].command == CMD_DATA && late < bootPause)
            lateness.push_back(Micro(late).count());
    }
    return lateness;
}

double ChildStartUpMs(std::string_view childMode)
{
    char self[] = "/proc/self/exe";
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string child(childMode);
    char* argv[] = {self, child.data(), nullptr};
    // Taken before the spawn, so process creation is included. On Linux steady_clock has the same
    // epoch in both processes, which makes the child's time comparable.
    const auto start = std::chrono::steady_clock::now().time_since_epoch();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the read below would wait forever if the child ended
    // without printing.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    // Zero-filled and read one byte short, so the text stays terminated for stoll.
    char text[64] = {};
    const ssize_t got = read(out[0], text, sizeof text - 1);
    close(out[0]);
    int status = 0;
    // Reaps the child on every path after a successful spawn, before its output is judged.
    waitpid(pid, &status, 0);
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const std::chrono::nanoseconds reached(std::stoll(text));
    return Milli(reached - start).count();
}

void PrintNowForParent()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
    // Output to a pipe is buffered, so without the flush the parent would get the line only when
    // the child exits.
    std::fflush(stdout);
}

}  // namespace bench
