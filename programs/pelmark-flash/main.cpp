// pelmark-flash: the upload without a window, for scripts, servers and support.

#include "CommandLine.h"
#include "Diagnosis.h"
#include "Fleet.h"
#include "FlashRun.h"
#include "FlashTexts.h"
#include "InterfaceList.h"
#include "Json.h"
#include "LogFile.h"
#include "ProcessGuard.h"
#include "ReportLog.h"
#include "TerminalView.h"

#include "Clock.h"
#include "FirmwareImage.h"
#include "FirmwareUploader.h"
#include "HidHost.h"
#include "OstrelVersion.h"
#include "ReplayHost.h"
#include "SimHost.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

void PrintReplayLine(const std::string& line)
{
    std::string text = PROGRAM_NAME;
    text += ": replay: ";
    text += line;
    text += '\n';
    std::fputs(text.c_str(), stderr);
}

// A replay that cannot go on: the line on standard error and, as JSON, the result that ends the
// output.
int ReplayEnds(const std::string& line, int status, FlashOutput output)
{
    PrintReplayLine(line);
    if (output == FlashOutput::Json)
        std::fputs(JsonLine().Add("event", "result").Add("status", status).Add("text", line).Text().c_str(), stdout);
    std::fflush(nullptr);
    return status;
}

// A replayed run that parted from its recording.
int Diverged(const std::string& line, FlashOutput output) { return ReplayEnds(line, EXIT_DIVERGED, output); }

// Nothing, having said why, for a recording this build cannot play back.
std::shared_ptr<sim::ReplayHost> MakeReplayHost(const std::string& path, FlashOutput output)
{
    sim::Recording recording;
    std::string error;
    if (!sim::ReadRecording(path, recording, error)) {
        ReplayEnds(path + ": " + error, EXIT_RECORDING, output);
        return nullptr;
    }
    if (recording.header.imageSha256 != g_FirmwareImageSha256) {
        std::string why = path;
        why += " was made with the image SHA-256 ";
        why += recording.header.imageSha256;
        why += "; this build carries ";
        why += g_FirmwareImageSha256;
        ReplayEnds(why, EXIT_RECORDING, output);
        return nullptr;
    }
    // The engine's thread has no way to stop a run: the first report that parts from the
    // recording ends the process, so nothing after it blurs the line.
    return std::make_shared<sim::ReplayHost>(std::move(recording), [output](const std::string& line) {
        std::fflush(stdout);
        if (output != FlashOutput::Json && ::isatty(STDERR_FILENO))
            std::fputc('\n', stderr);
        std::_Exit(Diverged(line, output));
    });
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
            return host.Device(i).Inspect([](const sim::PelmarkModel& model) {
                return model.Matches(std::span(g_FirmwareImage, FIRMWARE_IMAGE_SIZE));
            });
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
    switch (options.action) {
    case FlashAction::Help:
        std::fputs(USAGE_TEXT, stdout);
        return 0;
    case FlashAction::Version:
        std::printf("%s %s\n", PROGRAM_NAME, OSTREL_VERSION_TEXT);
        return 0;
    case FlashAction::List:
    case FlashAction::Upload:
        break;
    }
    // Text into a device's node would go out to the device as reports.
    if (IsHidNode(STDERR_FILENO))
        return EXIT_USAGE;
    if (IsHidNode(STDOUT_FILENO)) {
        std::fprintf(stderr, "%s: standard output is a HID device, not a place for text\n", PROGRAM_NAME);
        return EXIT_USAGE;
    }
    GuardUploadSignals(options.output == FlashOutput::Json);

    AllowTestImageOnSystemHost(options.allowTestImage);
    // The simulated devices take the real host's place, never its side.
    std::shared_ptr<sim::SimHost> simHost;
    std::optional<win32::ScopedHidHost> simulated;
    std::shared_ptr<sim::ReplayHost> replay;
    if (options.simulate && options.simulate->replay) {
        replay = MakeReplayHost(*options.simulate->replay, options.output);
        if (!replay)
            return EXIT_RECORDING;
        simulated.emplace(replay);
    } else if (options.simulate) {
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
        std::FILE* file = OpenLogFile(options.logFile, error);
        if (!file) {
            std::fprintf(stderr, "%s: %s\n", PROGRAM_NAME, error.c_str());
            return EXIT_USAGE;
        }
        // Whole lines reach the file as they are made, so that a run stopped by force leaves
        // every line up to its stop.
        std::setvbuf(file, nullptr, _IOLBF, BUFSIZ);
        log = std::make_shared<ReportLog>(file, options.logFile, OSTREL_VERSION_TEXT);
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
        if (result == UPLOAD_SUCCEEDED && !log->Whole()) {
            status = EXIT_LOG_INCOMPLETE;
            diagnosis = "upload succeeded, log incomplete: " + options.logFile;
        }
    }
    if (const auto unplayed = replay ? replay->Unplayed() : std::nullopt)
        return Diverged(*unplayed, options.output);
    view.Conclude(diagnosis, status, simHost ? SimulatedImageWhole(*simHost, entries, options.devicePath) : std::nullopt);
    return status;
}
