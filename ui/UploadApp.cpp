#include "UploadApp.h"

#include "UploadDlg.h"

#include "FirmwareUploader.h"

#include <cstdlib>
#include <string_view>

BEGIN_MESSAGE_MAP(CUploadApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CUploadApp theApp;

namespace {

#ifdef OSTREL_DEMO
constexpr LPCTSTR MAIN_WINDOW_TITLE = DEMO_DIALOG_TITLE;
#else
constexpr LPCTSTR MAIN_WINDOW_TITLE = UPLOAD_DIALOG_TITLE;
#endif

// The window takes no arguments, so a rig whose Pelmark is itself simulated (pelmark-sim on a
// real kernel) lifts the test image's guard through its environment, as pelmark-flash does with
// --allow-test-image.
bool RigAllowsTestImage()
{
    const char* value = std::getenv("PELMARK_ALLOW_TEST_IMAGE");
    return value && std::string_view(value) == "1";
}

}  // namespace

BOOL CUploadApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControlsStatic();
    AllowTestImageOnSystemHost(RigAllowsTestImage());

    CUploadDlg dlg(nullptr, MAIN_WINDOW_TITLE);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    m_exitCode = dlg.RefusedTheDisplay() ? DISPLAY_REFUSED_EXIT_CODE : 0;
    // The dialog is over: end the program without the framework's message loop.
    return FALSE;
}

int CUploadApp::ExitInstance() { return m_exitCode; }
