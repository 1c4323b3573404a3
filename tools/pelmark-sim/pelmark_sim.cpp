// pelmark-sim: the simulated Pelmark as a uhid device, until SIGINT or SIGTERM. Needs write
// access to /dev/uhid (root, as a rule).

#include "FlashDoneResponder.h"
#include "UhidDevice.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include <sys/resource.h>
#include <sys/signalfd.h>

namespace {

// Enough to win the processor from an ordinary host program writing reports in a tight loop.
constexpr int kRealtimePriority = 10;
constexpr int kHighestNice = -20;

// The kernel drops output reports once the device lags a little, so it must run before the
// writer whenever a report is waiting.
void RaisePriority()
{
    const sched_param param{kRealtimePriority};
    if (sched_setscheduler(0, SCHED_FIFO, &param) == 0)
        return;
    if (setpriority(PRIO_PROCESS, 0, kHighestNice) == 0)
        return;
    std::fprintf(stderr, "pelmark-sim: running at normal priority (%s); a fast host may outrun it\n",
                 std::strerror(errno));
}

}  // namespace

int main(int argc, char**)
{
    if (argc != 1) {
        std::fprintf(stderr, "usage: pelmark-sim\n");
        return 1;
    }

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    const int stopFd = signalfd(-1, &stopSignals, SFD_CLOEXEC);
    if (stopFd < 0) {
        std::perror("pelmark-sim: signalfd");
        return 1;
    }

    RaisePriority();
    sim::uhid::FlashDoneResponder behaviour;
    sim::uhid::UhidDevice device(behaviour);
    std::string error;
    if (!device.Create(error) || !device.Run(stopFd, error)) {
        std::fprintf(stderr, "pelmark-sim: %s\n", error.c_str());
        return 1;
    }

    const sim::uhid::UhidStats& stats = device.Stats();
    std::fprintf(stderr,
                 "pelmark-sim: took %zu output reports (%zu with a report ID 0 in front), sent %zu input reports, "
                 "refused %zu requests\n",
                 stats.outputReports, stats.reportIdsStripped, stats.inputReports, stats.refusedRequests);
    return 0;
}
