#include "HeadlessBackend.h"
#include "WinApp.h"

#include <cstdlib>

int AfxWinMain(int argc, char** argv)
{
    framework::headless::HeadlessBackend backend;
    CWinApp* app = AfxGetApp();
    return app ? app->RunApplication(argc, argv) : EXIT_FAILURE;
}
