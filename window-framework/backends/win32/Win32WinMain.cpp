/*
 * Runs the application object, or returns failure without one.
 */
#include "Win32Backend.h"
#include "WinApp.h"

#include <cstdlib>

int AfxWinMain(int argc, char** argv)
{
    // On the stack, so it outlasts RunApplication.
    framework::win32::Win32Backend backend;
    CWinApp* app = AfxGetApp();
    return app && backend.Started() ? app->RunApplication(argc, argv) : EXIT_FAILURE;
}
