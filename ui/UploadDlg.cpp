#include "UploadDlg.h"

#include "AboutDlg.h"
#include "StatusPanel.h"
#include "resource.h"

#include <utility>

namespace {

constexpr DWORD SWITCH_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RIGHT | BS_OWNERDRAW;

constexpr std::pair<int, LPCTSTR> LCD_TEXTS[] = {
    {IDC_LCD_SENDING, LCD_SENDING_TEXT},
    {IDC_LCD_BURNING, LCD_BURNING_TEXT},
    {IDC_LCD_DONE, LCD_DONE_TEXT},
    {IDC_LCD_IDLE, LCD_IDLE_TEXT},
};

std::unique_ptr<CToolTipCtrl> MakeToolTip(CWnd* parent, CWnd* tool, LPCTSTR text)
{
    auto tip = std::make_unique<CToolTipCtrl>();
    tip->Create(parent);
    tip->AddTool(tool, text);
    tip->Activate(TRUE);
    return tip;
}

}  // namespace

BEGIN_MESSAGE_MAP(CUploadDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_EXIT_BUTTON, &CUploadDlg::OnExit)
    ON_BN_CLICKED(IDC_START_BUTTON, &CUploadDlg::OnStartUpdate)
    ON_MESSAGE(WM_RUN_OVER, &CUploadDlg::OnRunOver)
END_MESSAGE_MAP()

CUploadDlg::CUploadDlg(CWnd* parent, LPCTSTR title)
    : CDialog(IDD_UPLOAD_DIALOG, parent),
      m_hIcon(::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME))),
      m_title(title)
{
    m_uploader.SelectDevice(0);
    m_uploader.SetObserver(&m_view);
}

CUploadDlg::~CUploadDlg() = default;

void CUploadDlg::DoDataExchange(CDataExchange*) {}

BOOL CUploadDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    CDC* dc = GetDC();
    if (dc->GetDeviceCaps(LOGPIXELSX) != REQUIRED_DPI || dc->GetDeviceCaps(LOGPIXELSY) != REQUIRED_DPI) {
        m_refusedTheDisplay = true;
        AfxMessageBox(DPI_REFUSAL_TEXT, MB_OK);
        SendMessage(WM_CLOSE);
    }
    ReleaseDC(dc);

    if (CMenu* menu = GetSystemMenu(FALSE)) {
        CString about;
        about.LoadString(IDS_ABOUTBOX);
        if (!about.IsEmpty()) {
            menu->AppendMenu(MF_SEPARATOR);
            menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // Placed in client pixels rather than from the outer frame's corner: frames and captions differ
    // between desktops (and are not known here before the window is shown), and only client
    // pixels put the switches exactly over the pictured ones and the bar along the bottom edge.
    RECT client;
    GetClientRect(&client);
    m_progress.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | PBS_SMOOTH,
                      {client.left, client.bottom - PROGRESS_BAR_HEIGHT, client.right, client.bottom}, this, IDC_PROGRESS);

    // Each switch is named by its tooltip's text, which the owner-drawn face never shows, so that
    // a screen reader has the name; Tab moves between the two.
    m_btnExit.Create(EXIT_TIP_TEXT, SWITCH_STYLE, EXIT_SWITCH_RECT, this, IDC_EXIT_BUTTON);
    m_btnExit.LoadBitmaps(IDB_EDIT_UP, IDB_EDIT_DOWN, IDB_EDIT_UP, IDB_EDIT_UP);
    m_pExitTip = MakeToolTip(this, &m_btnExit, EXIT_TIP_TEXT);

    m_btnStart.Create(START_TIP_TEXT, SWITCH_STYLE, START_SWITCH_RECT, this, IDC_START_BUTTON);
    m_btnStart.LoadBitmaps(IDB_BOOST_UP, IDB_BOOST_DOWN, IDB_BOOST_UP, IDB_BOOST_UP);
    m_pStartTip = MakeToolTip(this, &m_btnStart, START_TIP_TEXT);

    m_pPanelTip = MakeToolTip(this, this, PANEL_TIP_TEXT);

    framework::SetAccessibleDescription(m_btnExit.m_hWnd, EXIT_SWITCH_DESCRIPTION);
    framework::SetAccessibleDescription(m_btnStart.m_hWnd, START_SWITCH_DESCRIPTION);
    // The status images lie over one another: a screen reader reads them as one display, whose
    // words are those of the image shown.
    for (const auto& [id, text] : LCD_TEXTS)
        framework::SetAccessibleName(GetDlgItem(id)->m_hWnd, text);

    StatusPanel::InitStatusPanel(this);
    StatusPanel::SetPanelState(PANEL_IDLE);

    SetWindowText(m_title);
    m_runControl.NotifyWhenOver(m_hWnd);

    // Full when the engine says the device is done.
    m_progress.SetRange(0, PROGRESS_DONE);
    m_progress.SetPos(0);

    // The window opens ready for Space to start an upload.
    m_btnStart.SetFocus();
    return FALSE;
}

BOOL CUploadDlg::PreTranslateMessage(MSG* msg)
{
    for (const auto* tip : {&m_pExitTip, &m_pStartTip, &m_pPanelTip}) {
        if (*tip)
            (*tip)->RelayEvent(msg);
    }
    return CDialog::PreTranslateMessage(msg);
}

// Enter neither closes the window nor starts anything.
void CUploadDlg::OnOK() {}

void CUploadDlg::OnCancel() { EndWhenIdle(IDCANCEL); }

void CUploadDlg::OnExit() { EndWhenIdle(IDOK); }

void CUploadDlg::OnStartUpdate()
{
    if (!m_runControl.BeginUploadRun())
        return;
    if (!AfxBeginThread(UploadThreadProc, &m_runControl, THREAD_PRIORITY_NORMAL, 0, 0)) {
        m_runControl.AbandonUploadRun();
        AfxMessageBox(RUN_NO_WORKER_TEXT);
    }
}

void CUploadDlg::EndWhenIdle(int result)
{
    m_deferredResult = result;
    // The window stays up and live; the run goes on to its completion message.
    m_closeDeferred = m_runControl.IsBusy();
    if (m_closeDeferred)
        return;
    if (result == IDOK)
        CDialog::OnOK();
    else
        CDialog::OnCancel();
}

LRESULT CUploadDlg::OnRunOver(WPARAM, LPARAM)
{
    // A run started since then makes the close wait again.
    if (m_closeDeferred)
        EndWhenIdle(m_deferredResult);
    return 0;
}

void CUploadDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    if ((id & SYSTEM_COMMAND_MASK) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(id, lParam);
}

void CUploadDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(&rect);
    const int x = (rect.right - rect.left - cxIcon + 1) / 2;
    const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CUploadDlg::OnQueryDragIcon() { return m_hIcon; }
