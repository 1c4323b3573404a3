#pragma once
// The application object. A program defines exactly one global CWinApp-derived object; the
// framework's main() finds it, names it, calls InitInstance once and ends the program when
// InitInstance returns FALSE (with ExitInstance's code), or else runs the message loop until
// PostQuitMessage.

#include "CString.h"
#include "WinThread.h"

#include <span>
#include <string>

class CWinApp : public CWinThread {
public:
    // `appName` nullptr: the string AFX_IDS_APP_TITLE, else the program's file name.
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_lpCmdLine = "";  // the arguments after the program's name, joined by spaces

    HICON LoadIcon(UINT id) const;

    // The framework always draws its controls in its own style; this says so.
    BOOL Enable3dControlsStatic() { return TRUE; }

    BOOL InitInstance() override;
    int Run() override;

    // ID_HELP: there are no help files, so there is nothing to open.
    afx_msg void OnHelp() {}

    // Run by the framework's main().
    int RunApplication(int argc, char** argv);

    DECLARE_MESSAGE_MAP()

private:
    CString m_appName;
    std::string m_commandLine;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
// The framework hosts no embedded controls; the call is part of a program's start-up.
inline void AfxEnableControlContainer() {}

// The program's entry behind main(): each backend defines it (it sets the backend up and calls
// AfxGetApp()->RunApplication).
int AfxWinMain(int argc, char** argv);

namespace framework {

// The program's arguments, the program's name first; empty before main() has run.
std::span<char* const> ProgramArguments();

}  // namespace framework
