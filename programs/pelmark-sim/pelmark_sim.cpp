// pelmark-sim: the simulated Pelmark as a uhid device, or as a USB gadget, until SIGINT or SIGTERM.
// Needs write access to /dev/uhid, or to configfs and a USB device controller (root, as a rule).
//
// usage: pelmark-sim [SPEC]                 on uhid
//        pelmark-sim --gadget[=UDC] [SPEC]  a USB HID gadget on the controller UDC (by default the
//                                           first free one), serial number "SIM-" and UDC's name
//        SPEC: the device's keys, as for pelmark-flash --simulate
// exit:  0 the device took a whole, clean upload of the embedded image (or no report at all);
//        1 it could not run, or its model rejected a report or rebuilt another image

#include "ConfigfsGadget.h"
#include "FirmwareImage.h"
#include "GadgetDevice.h"
#include "ModelBehaviour.h"
#include "OstrelVersion.h"
#include "Script.h"
#include "UhidDevice.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unistd.h>
#include <vector>
#include <sched.h>
#include <sys/resource.h>
#include <sys/signalfd.h>

namespace {

constexpr const char* kUsageText =
    "Usage: pelmark-sim [--gadget[=UDC]] [SPEC]\n"
    "       pelmark-sim -h | --help | -V | --version\n"
    "\n"
    "Makes the simulated Pelmark a device of the running kernel until SIGINT or SIGTERM, so that\n"
    "pelmark-flash and the tool find it as a real one: through /dev/uhid (root, as a rule; without\n"
    "it, load the uhid module), or with --gadget as a USB HID gadget on the device controller UDC\n"
    "(by default the first free one).\n"
    "\n"
    "  SPEC  the device's keys, comma-separated, as for pelmark-flash --simulate; on uhid\n"
    "        flash-after=N, silent, bad-header and wrong-status apply (the kernel sets report\n"
    "        lengths and times); a gadget takes pace-us=N, pause-after=M:MS and\n"
    "        other-ids,absent too\n"
    "\n"
    "Exit status: 0 the device took a whole, clean upload of the embedded image (or no report at all);\n"
    "1 it could not run, or its model rejected a report or rebuilt another image.\n";

// Enough to win the processor from an ordinary host program writing reports in a tight loop.
constexpr int kRealtimePriority = 10;
constexpr int kHighestNice = -20;

constexpr std::string_view kGadgetOption = "--gadget";
constexpr char kGadgetNamePrefix[] = "pelmark-sim-";
constexpr char kSerialPrefix[] = "SIM-";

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

// The one device of `spec`, when the transport can be it: the keys that shape the transport
// (presence, other devices, report lengths, refused writes) are the in-process host's. A gadget
// shows the ids of its one device and takes reports at the pace it is given; uhid has the
// kernel's times.
bool DeviceOf(std::string_view spec, bool gadget, sim::DeviceScript& device, std::string& error)
{
    sim::Script script;
    if (!sim::ParseScript(spec, script, error))
        return false;
    if (script.replay) {
        error = "replay=FILE plays a recording back inside pelmark-flash --simulate, not as a device";
        return false;
    }
    const sim::DeviceScript plain;
    if (script.devices.size() != 1) {
        error = gadget ? "a gadget is one device: give absent with other-ids"
                       : "a uhid device is one Pelmark: absent and other-ids do not apply";
        return false;
    }
    const sim::DeviceScript& only = script.devices[0];
    if (only.outputReportBytes != plain.outputReportBytes || only.inputReportBytes != plain.inputReportBytes ||
        only.unplugAfter || only.refuseWritesAfter || only.stallWritesAfter)
        error = gadget ? "a gadget has 64-byte reports and stays bound: unplug-after, refuse-writes and "
                         "report-bytes do not apply"
                       : "a uhid device has the kernel's report lengths and times: only flash-after, silent, "
                         "bad-header and wrong-status apply";
    else if (!gadget && (only.reportTime != plain.reportTime || only.pauseAfter))
        error = "a uhid device has the kernel's report lengths and times: only flash-after, silent, "
                "bad-header and wrong-status apply";
    if (!error.empty())
        return false;
    device = only;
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

// Serves the device on uhid until `stopFd` is readable.
bool ServeUhid(sim::uhid::DeviceBehaviour& behaviour, int stopFd, std::string& error)
{
    sim::uhid::UhidDevice device(behaviour);
    if (!device.Create(error)) {
        std::error_code missing;
        if (!std::filesystem::exists(sim::uhid::kUhidPath, missing))
            error += "; load the uhid module (sudo modprobe uhid), then run pelmark-sim again";
        return false;
    }
    if (!device.Run(stopFd, error))
        return false;
    const sim::uhid::ReportStats& stats = device.Stats();
    std::fprintf(stderr,
                 "pelmark-sim: took %zu output reports (%zu with a report ID 0 in front), sent %zu input reports, "
                 "refused %zu requests\n",
                 stats.outputReports, stats.reportIdsStripped, stats.inputReports, device.RefusedRequests());
    return true;
}

// Serves the device as a gadget on `udc` (empty: the first free controller) until `stopFd` is
// readable.
bool ServeGadget(sim::uhid::DeviceBehaviour& behaviour, const sim::DeviceScript& script, std::string udc,
                 int stopFd, std::string& error)
{
    if (udc.empty())
        udc = sim::uhid::FreeUdc();
    if (udc.empty()) {
        error = std::string("no free USB device controller in ") + sim::uhid::kUdcClass +
                " (modprobe dummy_hcd makes one)";
        return false;
    }
    sim::uhid::GadgetIdentity identity{script.vendorId, script.productId, kSerialPrefix + udc};
    sim::uhid::ConfigfsGadget gadget;
    if (!gadget.Create(sim::uhid::kConfigfsGadgets, kGadgetNamePrefix + udc, identity, udc, error))
        return false;
    const int fd = gadget.OpenNode(error);
    if (fd < 0)
        return false;
    sim::uhid::GadgetDevice device(behaviour, {script.reportTime, script.pauseAfter, script.pauseTime});
    const bool ran = device.Run(fd, stopFd, error);
    close(fd);
    if (!ran)
        return false;
    const sim::uhid::ReportStats& stats = device.Stats();
    std::fprintf(stderr, "pelmark-sim: on %s took %zu output reports, sent %zu input reports%s%s\n", udc.c_str(),
                 stats.outputReports, stats.inputReports, device.HostGone().empty() ? "" : "; then ",
                 device.HostGone().c_str());
    const double seconds = std::chrono::duration<double>(device.ReadingTime()).count();
    if (script.reportTime.count() > 0 && stats.outputReports > 1 && seconds > 0) {
        // The floor: every report exactly one pace after the one before.
        const double floor = std::chrono::duration<double>(script.reportTime).count() *
                             static_cast<double>(stats.outputReports - 1);
        std::fprintf(stderr, "pelmark-sim: %.0f reports per second at one every %lld us: %.2f times the floor\n",
                     static_cast<double>(stats.outputReports - 1) / seconds,
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(script.reportTime).count()),
                     seconds / floor);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsageText, stdout);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0)) {
        std::printf("pelmark-sim %s\n", OSTREL_VERSION_TEXT);
        return 0;
    }
    std::vector<std::string_view> args(argv + 1, argv + argc);
    bool gadget = false;
    std::string udc;
    if (!args.empty() && args.front().starts_with(kGadgetOption)) {
        const std::string_view option = args.front();
        gadget = option.size() == kGadgetOption.size() || option[kGadgetOption.size()] == '=';
        if (gadget && option.size() > kGadgetOption.size())
            udc = option.substr(kGadgetOption.size() + 1);
        if (gadget)
            args.erase(args.begin());
    }
    sim::DeviceScript script;
    std::string error;
    if (args.size() > 1)
        error = "one SPEC at most";
    if (!error.empty() || !DeviceOf(args.empty() ? "" : args[0], gadget, script, error)) {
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
    if (gadget ? !ServeGadget(behaviour, script, udc, stopFd, error) : !ServeUhid(behaviour, stopFd, error)) {
        std::fprintf(stderr, "pelmark-sim: %s\n", error.c_str());
        return 1;
    }
    return ReportModel(behaviour.Model()) ? 0 : 1;
}
