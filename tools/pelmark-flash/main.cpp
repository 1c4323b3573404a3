// pelmark-flash: the upload without a window, for scripts, servers and support.

#include "CommandLine.h"
#include "FlashDialog.h"
#include "FlashTexts.h"
#include "InterfaceList.h"
#include "ReportLog.h"
#include "TerminalView.h"

#include "Clock.h"
#include "FirmwareImage.h"
#include "FirmwareUploader.h"
#include "HeadlessBackend.h"
#include "HidHost.h"
#include "ReplayHost.h"
#include "Resources.h"
#include "SimHost.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

// The view is declared first and so destroyed last. The observer is detached before the dialog is
// destroyed, so window changes during its teardown no longer reach the view. A negative DoModal
// result means the dialog itself failed, and becomes EXIT_INTERNAL.
int RunUpload()
{
    TerminalView view(stdout, stderr, ::isatty(STDERR_FILENO) != 0);
    framework::headless::HeadlessBackend backend;
    backend.SetObserver(&view);
    FlashDialog dialog(view);
    const INT_PTR result = dialog.DoModal();
    backend.SetObserver(nullptr);
    return result < 0 ? EXIT_INTERNAL : static_cast<int>(result);
}

// The version block's file version; empty without one.
std::string VersionText()
{
    const framework::VersionInfo* version = framework::FindVersionInfo();
    if (!version)
        return {};
    std::string text;
    for (const WORD part : version->fileVersion) {
        if (!text.empty())
            text += '.';
        text += std::to_string(part);
    }
    return text;
}

// Builds the whole line first and writes it with one call, so output from another thread cannot
// land in the middle of it.
void PrintReplayLine(const std::string& line)
{
    std::string text = PROGRAM_NAME;
    text += ": replay: ";
    text += line;
    text += '\n';
    std::fputs(text.c_str(), stderr);
}

// Nothing, having said why, for a recording this build cannot play back.
std::shared_ptr<sim::ReplayHost> MakeReplayHost(const std::string& path)
{
    sim::Recording recording;
    std::string error;
    if (!sim::ReadRecording(path, recording, error)) {
        PrintReplayLine(path + ": " + error);
        return nullptr;
    }
    // A recording holds the reports of one particular image, so another image is refused here,
    // before any report is compared.
    if (recording.header.imageSha256 != g_FirmwareImageSha256) {
        std::string why = path;
        why += " was made with the image SHA-256 ";
        why += recording.header.imageSha256;
        why += "; this build carries ";
        why += g_FirmwareImageSha256;
        PrintReplayLine(why);
        return nullptr;
    }
    // The engine's thread has no way to stop a run: the first report that parts from the
    // recording ends the process, so nothing after it blurs the line.
    return std::make_shared<sim::ReplayHost>(std::move(recording), [](const std::string& line) {
        // The order matters: standard output is flushed first, then a newline leaves a progress
        // bar that may still be on the terminal's line. _Exit runs no destructors and need not
        // flush streams, so fflush(nullptr) writes out what is still buffered, an open report log
        // included.
        std::fflush(stdout);
        if (::isatty(STDERR_FILENO))
            std::fputc('\n', stderr);
        PrintReplayLine(line);
        std::fflush(nullptr);
        std::_Exit(EXIT_DIVERGED);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    FlashOptions options;
    std::string error;
    if (!ParseCommandLine(std::span(argv + 1, static_cast<std::size_t>(argc - 1)), options, error)) {
        std::fprintf(stderr, "%s: %s\n\n%s", PROGRAM_NAME, error.c_str(), USAGE_TEXT);
        return EXIT_USAGE;
    }
    // Stays installed until main returns, so it covers the version query as well as the dialog.
    framework::ScopedResourceModule resources(g_ProgramResources);
    switch (options.action) {
    case FlashAction::Help:
        std::fputs(USAGE_TEXT, stdout);
        return 0;
    case FlashAction::Version:
        // Without a version block nothing is printed, and the exit status is still 0.
        if (const std::string version = VersionText(); !version.empty())
            std::printf("%s %s\n", PROGRAM_NAME, version.c_str());
        return 0;
    case FlashAction::List:
    case FlashAction::Upload:
        break;
    }

    AllowTestImageOnSystemHost(options.allowTestImage);
    // The simulated devices take the real host's place, never its side.
    std::optional<win32::ScopedHidHost> simulated;
    // Kept beside the installed host so that main can ask, after the run, what was left unplayed.
    std::shared_ptr<sim::ReplayHost> replay;
    if (options.simulate && options.simulate->replay) {
        replay = MakeReplayHost(*options.simulate->replay);
        if (!replay)
            return EXIT_RECORDING;
        simulated.emplace(replay);
    } else if (options.simulate) {
        simulated.emplace(std::make_shared<sim::SimHost>(*options.simulate));
    }
    // Declared before the scope that installs it, so the clock outlives its use.
    win32::VirtualClock virtualClock;
    std::optional<win32::ScopedClock> useVirtualClock;
    if (options.virtualTime)
        useVirtualClock.emplace(virtualClock);

    // Handled after the simulated host is in place, so a simulation's devices are listed, and
    // before the log is opened, so listing never truncates a log file.
    if (options.action == FlashAction::List) {
        ListInterfaces(stdout);
        return 0;
    }

    // Declared before the logging host, so the file is closed only after that host has been taken
    // out again.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> logFile(nullptr, std::fclose);
    std::optional<win32::ScopedHidHost> logged;
    if (!options.logFile.empty()) {
        logFile.reset(std::fopen(options.logFile.c_str(), "w"));
        if (!logFile) {
            std::fprintf(stderr, "%s: cannot write %s\n", PROGRAM_NAME, options.logFile.c_str());
            return EXIT_USAGE;
        }
        // CurrentHidHost is asked at this point, after any simulation was installed, so the log
        // wraps the simulated host or else the real one. Moving this above the simulation would
        // leave the simulated reports unlogged.
        logged.emplace(std::make_shared<LoggingHidHost>(win32::CurrentHidHost(),
                                                        std::make_shared<ReportLog>(logFile.get(), VersionText())));
    }
    const int result = RunUpload();
    if (result == UPLOAD_NOT_FOUND)
        ReportHeldPelmarks(stderr);
    // Lines left in the recording mean the run ended early, so they override the upload's own
    // result, even a successful one.
    if (const auto unplayed = replay ? replay->Unplayed() : std::nullopt) {
        PrintReplayLine(*unplayed);
        return EXIT_DIVERGED;
    }
    return result;
}
