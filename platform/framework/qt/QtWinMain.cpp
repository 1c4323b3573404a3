#include "QtBackend.h"
#include "WinApp.h"

#include <QApplication>

#include <cstdlib>

int AfxWinMain(int argc, char** argv)
{
    // The window's updates during a run are small strips: a shared-memory image costs a round trip
    // to the X server each, more than sending the strip's pixels. The user's own choice stands.
    setenv("QT_XCB_NO_MITSHM", "1", 0);
    QApplication application(argc, argv);
    framework::qt::QtBackend backend;
    CWinApp* app = AfxGetApp();
    return app ? app->RunApplication(argc, argv) : EXIT_FAILURE;
}
