#pragma once
// What the upload benchmarks share: printing figures, percentiles, the link's floor for an upload,
// the frames the host left empty, the gaps between data reports, and a child process's start-up.

#include "TimingHost.h"

#include "PelmarkModel.h"

#include <chrono>
#include <string_view>
#include <vector>

namespace bench {

using Micro = std::chrono::duration<double, std::micro>;
using Milli = std::chrono::duration<double, std::milli>;

// A full-speed interrupt endpoint takes one report per frame.
inline constexpr auto USB_FRAME = std::chrono::milliseconds(1);
inline constexpr double PERCENTILE_MEDIAN = 0.5;
inline constexpr double PERCENTILE_99 = 0.99;

void Print(const char* name, double value);
void Print(const char* name, long long value);

double Percentile(std::vector<double> values, double fraction);

// This process's peak resident set so far.
double PeakRssMb();

// CPU time used so far, in µs: by this process (all its threads), by the calling thread.
double ProcessCpuUs();
double ThreadCpuUs();

// The machine's CPU time so far, idle and in all, from /proc/stat's first line (in ticks).
struct CpuTimes {
    double idle = 0;
    double total = 0;
};
CpuTimes ReadCpuTimes();
// How idle the machine was between two readings: a busy machine wakes the worker late.
double IdlePercent(const CpuTimes& before, const CpuTimes& after);

// What the link allows for an upload of `reports` reports and `polls` status polls: a frame per
// report and the upload's fixed sleeps.
double FloorMs(long long reports, long long polls);

// Frames the host left empty between two data reports the device took: each costs a whole frame.
// The one gap as long as the boot pause is that pause.
long long MissedFrames(const std::vector<sim::LogEntry>& log);

// The gaps from each data report's write to the next data report's write.
std::vector<double> DataReportGapsUs(const std::vector<TimingHost::Write>& writes);

// How long after each data report's frame the host offered the next data report: the thread's
// wake-up from the frame's sleep and its work on the next report. A frame is missed when this
// reaches one. `writes` are the host's writes of the reports in `log`, in the same order.
std::vector<double> NextWriteLatenessUs(const std::vector<sim::LogEntry>& log,
                                        const std::vector<TimingHost::Write>& writes);

// Runs this program again with `childMode` as its only argument; the child prints the
// steady_clock time (in ns) of the moment it measures up to. How long after the child was started
// that moment came, or a negative value when the child failed.
double ChildStartUpMs(std::string_view childMode);

// The child's side: prints now.
void PrintNowForParent();

}  // namespace bench
