#pragma once
// The application object: runs the main window modally, and the program ends when it closes.

#include "Framework.h"

// The program's status when the main window refused the display, so that a launcher can tell.
inline constexpr int DISPLAY_REFUSED_EXIT_CODE = 1;

class CUploadApp : public CWinApp {
public:
    CUploadApp() = default;

    BOOL InitInstance() override;
    int ExitInstance() override;

    DECLARE_MESSAGE_MAP()

private:
    int m_exitCode = 0;
};

extern CUploadApp theApp;
