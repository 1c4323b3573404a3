#include "UploadApp.h"

#include "UploadDlg.h"

BEGIN_MESSAGE_MAP(CUploadApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CUploadApp theApp;

BOOL CUploadApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControlsStatic();

    CUploadDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // The dialog is over: end the program without the framework's message loop.
    return FALSE;
}
