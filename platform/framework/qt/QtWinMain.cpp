/*
 * Runs the application object, with Qt and the backend built first and destroyed last.
 */
#include "QtBackend.h"
#include "WinApp.h"

#include <QApplication>

#include <cstdlib>

int AfxWinMain(int argc, char** argv)
{
    QApplication application(argc, argv);
    framework::qt::QtBackend backend;
    CWinApp* app = AfxGetApp();
    return app ? app->RunApplication(argc, argv) : EXIT_FAILURE;
}
