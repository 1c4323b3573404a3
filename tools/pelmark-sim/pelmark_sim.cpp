// pelmark-sim: the simulated Pelmark as a uhid device, until SIGINT or SIGTERM. Needs write
// access to /dev/uhid (root, as a rule).
//
// usage: pelmark-sim [SPEC]   SPEC: the device's keys, as for pelmark-flash --simulate
// exit:  0 the device took a whole, clean upload of the embedded image (or no report at all);
//        1 it could not run, or its model rejected a report or rebuilt another image

#include "FirmwareImage.h"
#include "ModelBehaviour.h"
#include "Script.h"
#include "UhidDevice.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sched.h>
#include <sys/resource.h>
#include <sys/signalfd.h>

namespace {

constexpr const char* kUsageText =
    "Usage: pelmark-sim [SPEC]\n"
    "       pelmark-sim -h | --help\n"
    "\n"
    "Makes the simulated Pelmark a device of the running kernel, through /dev/uhid (root, as a rule),\n"
    "until SIGINT or SIGTERM; pelmark-flash and the tool then find it as a real one.\n"
    "\n"
    "  SPEC  the device's keys, comma-separated, as for pelmark-flash --simulate; here flash-after=N,\n"
    "        silent, bad-header and wrong-status apply: the kernel sets report lengths and times\n"
    "\n"
    "Exit status: 0 the device took a whole, clean upload of the embedded image (or no report at all);\n"
    "1 it could not run, or its model rejected a report or rebuilt another image.\n";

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

// The one Pelmark of `spec`, when the uhid transport can be it: the keys that shape the
// transport (presence, other devices, report lengths and times, refused writes) are the
// in-process host's.
bool UhidScript(const char* spec, sim::DeviceScript& device, std::string& error)
{
    sim::Script script;
    if (!sim::ParseScript(spec, script, error))
        return false;
    const sim::DeviceScript plain;
    if (script.devices.size() != 1)
        error = "a uhid device is one Pelmark: absent and other-ids do not apply";
    else if (script.devices[0].outputReportBytes != plain.outputReportBytes ||
             script.devices[0].inputReportBytes != plain.inputReportBytes ||
             script.devices[0].reportTime != plain.reportTime || script.devices[0].unplugAfter ||
             script.devices[0].refuseWritesAfter || script.devices[0].stallWritesAfter)
        error = "a uhid device has the kernel's report lengths and times: only flash-after, silent, "
                "bad-header and wrong-status apply";
    if (!error.empty())
        return false;
    device = script.devices[0];
    return true;
}

// What the model saw, and whether it was a whole, clean upload of the embedded image.
bool ReportModel(const sim::PelmarkModel& model)
{
    bool clean = true;
    for (const std::string& error : model.Errors()) {
        std::fprintf(stderr, "pelmark-sim: %s\n", error.c_str());
        clean = false;
    }
    if (!model.Log().empty() && !model.Matches(std::span(g_FirmwareImage, FIRMWARE_IMAGE_SIZE))) {
        std::fprintf(stderr, "pelmark-sim: the rebuilt image (%zu bytes) is not the embedded one (%u bytes)\n",
                     model.Image().size(), FIRMWARE_IMAGE_SIZE);
        clean = false;
    }
    std::fprintf(stderr, "pelmark-sim: the model took %zu reports and %u status queries%s\n", model.Log().size(),
                 model.Queries(), model.Finished() ? ", then the finish" : "");
    return clean;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsageText, stdout);
        return 0;
    }
    sim::DeviceScript script;
    std::string error;
    if (argc > 2)
        error = "one SPEC at most";
    if (!error.empty() || !UhidScript(argc == 2 ? argv[1] : "", script, error)) {
        std::fprintf(stderr, "pelmark-sim: %s\nTry 'pelmark-sim --help'.\n", error.c_str());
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
    sim::uhid::ModelBehaviour behaviour(script);
    sim::uhid::UhidDevice device(behaviour);
    if (!device.Create(error)) {
        std::error_code missing;
        if (!std::filesystem::exists(sim::uhid::kUhidPath, missing))
            error += "; load the uhid module (sudo modprobe uhid), then run pelmark-sim again";
        std::fprintf(stderr, "pelmark-sim: %s\n", error.c_str());
        return 1;
    }
    if (!device.Run(stopFd, error)) {
        std::fprintf(stderr, "pelmark-sim: %s\n", error.c_str());
        return 1;
    }

    const sim::uhid::UhidStats& stats = device.Stats();
    std::fprintf(stderr,
                 "pelmark-sim: took %zu output reports (%zu with a report ID 0 in front), sent %zu input reports, "
                 "refused %zu requests\n",
                 stats.outputReports, stats.reportIdsStripped, stats.inputReports, stats.refusedRequests);
    return ReportModel(behaviour.Model()) ? 0 : 1;
}
