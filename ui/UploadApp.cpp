#include "UploadApp.h"

#include "UploadDlg.h"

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

}  // namespace

BOOL CUploadApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControlsStatic();

    CUploadDlg dlg(nullptr, MAIN_WINDOW_TITLE);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // The dialog is over: end the program without the framework's message loop.
    return FALSE;
}
