/*
 * Runs the program's life: RunApplication settles the name and command line, calls InitInstance,
 * and then Run loops until PostQuitMessage raises the quit flag. The application object and the
 * quit state are file-wide, so the free functions reach them without a handle.
 */
#include "WinApp.h"

#include "Resources.h"
#include "WindowManager.h"
#include "Wnd.h"

#include <atomic>
#include <filesystem>

namespace {

CWinApp* g_app = nullptr;
std::span<char* const> g_arguments;
std::atomic<bool> g_quit{false};
int g_exitCode = 0;
// What a program's instance handle points at: there is one module, the program.
const int g_instance = 0;

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR appName) : m_pszAppName(appName)
{
    // The first object constructed becomes the application; a later one does not replace it.
    if (!g_app)
        g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(id)); }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run()
{
    framework::CurrentBackend().RunModalLoop(nullptr, g_quit);
    ExitInstance();
    return g_exitCode;
}

int CWinApp::RunApplication(int argc, char** argv)
{
    g_arguments = std::span<char* const>(argv, static_cast<std::size_t>(argc));
    if (!m_pszAppName) {
        const LPCTSTR title = framework::FindString(AFX_IDS_APP_TITLE);
        // The temporary path string lives until this statement ends, long enough for the
        // assignment to read it.
        m_appName = title ? title : argc > 0 ? std::filesystem::path(argv[0]).filename().string().c_str() : "";
        m_pszAppName = m_appName;
    }
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            m_commandLine += ' ';
        // Arguments are joined without quoting: "a b" and "c" become "a b c", so the original
        // split is lost. ProgramArguments keeps it.
        m_commandLine += argv[i];
    }
    m_lpCmdLine = m_commandLine.c_str();
    if (!InitInstance())
        return ExitInstance();
    return Run();
}

void PostQuitMessage(int exitCode)
{
    g_exitCode = exitCode;
    // The exit code is stored before the flag, so a loop that sees the flag also sees the code.
    // The wake comes last, so that the woken loop finds the flag set.
    g_quit.store(true);
    framework::CurrentBackend().WakeModalLoop(nullptr);
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

LPCTSTR AfxGetAppName()
{
    if (g_app && g_app->m_pszAppName)
        return g_app->m_pszAppName;
    const LPCTSTR title = framework::FindString(AFX_IDS_APP_TITLE);
    return title ? title : "";
}

HINSTANCE AfxGetInstanceHandle() { return reinterpret_cast<HINSTANCE>(const_cast<int*>(&g_instance)); }

namespace framework {

std::span<char* const> ProgramArguments() { return g_arguments; }

}  // namespace framework
