// pelmark-flash: the upload without a window, for scripts, servers and support.

#include "CommandLine.h"
#include "FlashDialog.h"
#include "FlashTexts.h"
#include "InterfaceList.h"
#include "ReportLog.h"
#include "TerminalView.h"

#include "Clock.h"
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

void PrintVersion()
{
    const framework::VersionInfo* version = framework::FindVersionInfo();
    if (!version)
        return;
    std::printf("%s %u.%u.%u.%u\n", PROGRAM_NAME, version->fileVersion[0], version->fileVersion[1],
                version->fileVersion[2], version->fileVersion[3]);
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

    AllowTestImageOnSystemHost(options.allowTestImage);
    // The simulated devices take the real host's place, never its side.
    std::optional<win32::ScopedHidHost> simulated;
    if (options.simulate)
        simulated.emplace(std::make_shared<sim::SimHost>(*options.simulate));
    win32::VirtualClock virtualClock;
    std::optional<win32::ScopedClock> useVirtualClock;
    if (options.virtualTime)
        useVirtualClock.emplace(virtualClock);

    if (options.action == FlashAction::List) {
        ListInterfaces(stdout);
        return 0;
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> logFile(nullptr, std::fclose);
    std::optional<win32::ScopedHidHost> logged;
    if (!options.logFile.empty()) {
        logFile.reset(std::fopen(options.logFile.c_str(), "w"));
        if (!logFile) {
            std::fprintf(stderr, "%s: cannot write %s\n", PROGRAM_NAME, options.logFile.c_str());
            return EXIT_USAGE;
        }
        logged.emplace(std::make_shared<LoggingHidHost>(win32::CurrentHidHost(),
                                                        std::make_shared<ReportLog>(logFile.get())));
    }
    const int result = RunUpload();
    if (result == UPLOAD_NOT_FOUND)
        ReportHeldPelmarks(stderr);
    return result;
}
