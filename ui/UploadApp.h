#pragma once
// The application object: runs the main window modally, and the program ends when it closes.

#include "Framework.h"

class CUploadApp : public CWinApp {
public:
    CUploadApp() = default;

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CUploadApp theApp;
