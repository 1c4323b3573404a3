#include "QtBackend.h"
#include "QtSignals.h"
#include "WinApp.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Said instead of Qt's abort when there is no screen to put the window on.
constexpr const char* NO_DISPLAY_TEXT =
    "no display: the window needs X11 or Wayland; pelmark-flash updates a Pelmark from a terminal.";

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Qt would pick its default platform, and that needs an X11 or Wayland display.
bool NoDisplay() { return !IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"); }

}  // namespace

int AfxWinMain(int argc, char** argv)
{
    if (NoDisplay()) {
        std::fprintf(stderr, "%s: %s\n", AfxGetAppName(), NO_DISPLAY_TEXT);
        return EXIT_FAILURE;
    }
    // The programs take no arguments, so Qt's own options (-platform, -display, -style, ...) are
    // not read from the command line: only the environment chooses the platform.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    framework::qt::ChoosePlatformSettings();
    // The desktop ties the window to the tool's desktop entry by this name (Wayland's app id).
    QGuiApplication::setDesktopFileName(OSTREL_APP_ID);
    QApplication application(qtArgc, qtArgv);
    framework::qt::QtBackend backend;
    framework::qt::StopSignalsClose closeOnStopSignals;
    CWinApp* app = AfxGetApp();
    return app ? app->RunApplication(argc, argv) : EXIT_FAILURE;
}
