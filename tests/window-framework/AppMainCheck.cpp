// A program written as a product program is: its application object and nothing else. It prints
// what the framework's main() gave it and ends.

#include "Framework.h"

#include <cstdio>

class CheckApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        CClientDC screen(nullptr);
        std::printf("%s at %d dpi\n", AfxGetAppName(), screen.GetDeviceCaps(LOGPIXELSX));
        return FALSE;
    }
};

CheckApp theApp;
