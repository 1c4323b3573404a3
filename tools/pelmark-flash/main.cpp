// pelmark-flash: the upload without a window, for scripts, servers and support.

#include "CommandLine.h"
#include "Diagnosis.h"
#include "Fleet.h"
#include "FlashDialog.h"
#include "FlashTexts.h"
#include "InterfaceList.h"
#include "Json.h"
#include "ProcessGuard.h"
#include "ReportLog.h"
#include "TerminalView.h"

#include "Clock.h"
#include "FirmwareImage.h"
#include "FirmwareUploader.h"
#include "HeadlessBackend.h"
#include "HidHost.h"
#include "Resources.h"
#include "SimHost.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The upload's UploadResult, or EXIT_INTERNAL.
int RunUpload(TerminalView& view, const std::string& devicePath)
{
    framework::headless::HeadlessBackend backend;
    backend.SetObserver(&view);
    FlashDialog dialog(view, devicePath);
    const INT_PTR result = dialog.DoModal();
    backend.SetObserver(nullptr);
    return result < 0 ? EXIT_INTERNAL : static_cast<int>(result);
}

void PrintVersion()
{
    const framework::VersionInfo* version = framework::FindVersionInfo();
    if (!version)
        return;
    std::printf("%s %u.%u.%u.%u\n", PROGRAM_NAME, version->fileVersion[0], version->fileVersion[1],
                version->fileVersion[2], version->fileVersion[3]);
}

// More than one Pelmark and none chosen: which is which, and no upload.
int RefuseToChoose(const std::vector<InterfaceEntry>& entries, FlashOutput output)
{
    std::fprintf(stderr, "%s: %zu Pelmarks are present; choose one with --device PATH:\n", PROGRAM_NAME,
                 CountPelmarks(entries));
    ListPelmarks(stderr, entries);
    if (output == FlashOutput::Json)
        std::fputs(JsonLine()
                       .Add("event", "result")
                       .Add("status", EXIT_USAGE)
                       .Add("text", "more than one Pelmark is present: choose one with --device PATH")
                       .Text()
                       .c_str(),
                   stdout);
    return EXIT_USAGE;
}

// Whether the simulated Pelmark the run took holds the embedded image, as the device rebuilt it.
std::optional<bool> SimulatedImageWhole(const sim::SimHost& host, const std::vector<InterfaceEntry>& entries,
                                        const std::string& devicePath)
{
    const InterfaceEntry* chosen = ChosenPelmark(entries, devicePath);
    for (std::size_t i = 0; chosen && i < host.DeviceCount(); ++i) {
        if (host.Device(i).Path() == chosen->path)
            return host.Device(i).Model().Matches(std::span(g_FirmwareImage, FIRMWARE_IMAGE_SIZE));
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv)
{
    GuardStandardDescriptors();
    FlashOptions options;
    std::string error;
    if (!ParseCommandLine(std::span(argv + 1, static_cast<std::size_t>(argc - 1)), options, error)) {
        std::fprintf(stderr, "%s: %s\n%s", PROGRAM_NAME, error.c_str(), TRY_HELP_TEXT);
        return EXIT_USAGE;
    }
    framework::ScopedResourceModule resources(g_ProgramResources);
    switch (options.action) {
    case FlashAction::Help:
        std::fputs(USAGE_TEXT, stdout);
        return 0;
    case FlashAction::Version:
        PrintVersion();
        return 0;
    case FlashAction::List:
    case FlashAction::Upload:
        break;
    }
    GuardUploadSignals();

    AllowTestImageOnSystemHost(options.allowTestImage);
    // The simulated devices take the real host's place, never its side.
    std::shared_ptr<sim::SimHost> simHost;
    std::optional<win32::ScopedHidHost> simulated;
    if (options.simulate) {
        simHost = std::make_shared<sim::SimHost>(*options.simulate);
        simulated.emplace(simHost);
    }
    win32::VirtualClock virtualClock;
    std::optional<win32::ScopedClock> useVirtualClock;
    if (options.virtualTime)
        useVirtualClock.emplace(virtualClock);

    // Only --list asks whether another upload holds a Pelmark: a look before a run takes none for itself,
    // so as not to shut out an upload that starts beside it.
    const bool list = options.action == FlashAction::List;
    const std::vector<InterfaceEntry> entries = SurveyInterfaces(*win32::CurrentHidHost(), list);
    if (list)
        return ListInterfaces(stdout, entries, options.devicePath, options.output == FlashOutput::Json) ? 0 : 1;
    if (options.all)
        return RunFleet(options, entries);
    if (options.devicePath.empty() && CountPelmarks(entries) > 1)
        return RefuseToChoose(entries, options.output);

    std::shared_ptr<ReportLog> log;
    if (!options.logFile.empty()) {
        std::FILE* file = std::fopen(options.logFile.c_str(), "w");
        if (!file) {
            std::fprintf(stderr, "%s: cannot write %s\n", PROGRAM_NAME, options.logFile.c_str());
            return EXIT_USAGE;
        }
        // Whole lines reach the file as they are made, so that a run stopped by force leaves
        // every line up to its stop.
        std::setvbuf(file, nullptr, _IOLBF, BUFSIZ);
        log = std::make_shared<ReportLog>(file, options.logFile);
    }
    RunWatch watch;
    win32::ScopedHidHost watched(std::make_shared<LoggingHidHost>(win32::CurrentHidHost(), log, watch));

    TerminalView view(stdout, stderr, ::isatty(STDERR_FILENO) != 0, options.output, watch);
    const int result = RunUpload(view, options.devicePath);
    std::string diagnosis;
    // Looked at again: what kept the run out (another upload, say) may have come since the first look.
    if (result == UPLOAD_NOT_FOUND)
        diagnosis = NotFoundDiagnosis(SurveyInterfaces(*win32::CurrentHidHost(), true), options.devicePath, ThisSeat());
    else if (result == UPLOAD_TIMED_OUT)
        diagnosis = TimedOutDiagnosis(watch);
    int status = result;
    if (log) {
        log->Close();
        if (result == UPLOAD_SUCCEEDED && !log->Whole())
            status = EXIT_LOG_INCOMPLETE;
    }
    view.Conclude(diagnosis, status, simHost ? SimulatedImageWhole(*simHost, entries, options.devicePath) : std::nullopt);
    return status;
}
