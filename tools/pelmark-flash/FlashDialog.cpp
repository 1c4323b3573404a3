/*
 * OnInitDialog prepares the bar, the status panel, the view and the uploader, then posts a message
 * that starts the run once the dialog is up. OnRunUpload performs the whole run in one call and
 * closes the dialog with its result, so the caller of DoModal receives the outcome.
 */
#include "FlashDialog.h"

#include "FlashTexts.h"
#include "RunControl.h"
#include "StatusPanel.h"
#include "resource.h"

namespace {

constexpr UINT WM_RUN_UPLOAD = WM_APP + 1;
// The bar lies along the bottom of the client area, as in the tool's window.
constexpr int kProgressHeight = 18;

}  // namespace

BEGIN_MESSAGE_MAP(FlashDialog, CDialog)
    ON_MESSAGE(WM_RUN_UPLOAD, &FlashDialog::OnRunUpload)
END_MESSAGE_MAP()

FlashDialog::FlashDialog(TerminalView& view, std::string devicePath)
    : CDialog(IDD_UPLOAD_DIALOG), m_view(view), m_devicePath(std::move(devicePath))
{
}

BOOL FlashDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    RECT client;
    GetClientRect(&client);
    // Until this call m_progress has no window, so the range, the position and Follow must come
    // later. In a client area 200 high the bar spans 182 to 200.
    m_progress.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | PBS_SMOOTH,
                      {0, client.bottom - kProgressHeight, client.right, client.bottom}, this, IDC_PROGRESS);
    m_progress.SetRange(0, PROGRESS_DONE);
    m_progress.SetPos(0);

    StatusPanel::InitStatusPanel(this);
    StatusPanel::SetPanelState(PANEL_IDLE);
    m_view.Follow(m_progress, {{{GetDlgItem(IDC_LCD_SENDING)->GetSafeHwnd(), LCD_SENDING_TEXT, "sending"},
                                {GetDlgItem(IDC_LCD_BURNING)->GetSafeHwnd(), LCD_BURNING_TEXT, "burning"},
                                {GetDlgItem(IDC_LCD_DONE)->GetSafeHwnd(), LCD_DONE_TEXT, "done"}}});

    m_uploader.SelectDevice(0);
    m_uploader.SelectDevicePath(m_devicePath);
    m_uploader.SetProgressCtrl(&m_progress);
    // Posted and not sent: a send would run the whole upload inside OnInitDialog.
    PostMessage(WM_RUN_UPLOAD);
    return TRUE;
}

LRESULT FlashDialog::OnRunUpload(WPARAM, LPARAM)
{
    // The window thread runs the upload itself: nothing else needs it while the run lasts.
    BeginUploadRun();
    const std::int32_t result = m_uploader.Run();
    m_view.Finish();
    FinishUploadRun(result);
    EndDialog(result == UPLOAD_TEST_IMAGE_REFUSED ? EXIT_CONFIG : result);
    return 0;
}
