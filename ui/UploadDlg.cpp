#include "UploadDlg.h"

#include "AboutDlg.h"
#include "RunControl.h"
#include "StatusPanel.h"
#include "resource.h"

namespace {

std::unique_ptr<CToolTipCtrl> MakeToolTip(CWnd* parent, CWnd* tool, LPCTSTR text)
{
    auto tip = std::make_unique<CToolTipCtrl>();
    tip->Create(parent);
    tip->AddTool(tool, text);
    tip->Activate(TRUE);
    return tip;
}

// The worker tells no one when it is done: its last step is clearing g_Busy, once the user has
// dismissed its completion message.
void WatchForRunOver(std::stop_token stop, HWND dialog)
{
    while (g_Busy.load(std::memory_order_acquire)) {
        if (stop.stop_requested())
            return;
        std::this_thread::sleep_for(CLOSE_RECHECK_INTERVAL);
    }
    ::PostMessage(dialog, WM_RUN_OVER);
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
    m_uploader.SetProgressCtrl(&m_progress);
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

    m_btnExit.Create("", WS_CHILD | WS_VISIBLE | BS_RIGHT | BS_OWNERDRAW, EXIT_SWITCH_RECT, this, IDC_EXIT_BUTTON);
    m_btnExit.LoadBitmaps(IDB_EDIT_UP, IDB_EDIT_DOWN, IDB_EDIT_UP, IDB_EDIT_UP);
    m_pExitTip = MakeToolTip(this, &m_btnExit, EXIT_TIP_TEXT);

    m_btnStart.Create("", WS_CHILD | WS_VISIBLE | BS_RIGHT | BS_OWNERDRAW, START_SWITCH_RECT, this, IDC_START_BUTTON);
    m_btnStart.LoadBitmaps(IDB_BOOST_UP, IDB_BOOST_DOWN, IDB_BOOST_UP, IDB_BOOST_UP);
    m_pStartTip = MakeToolTip(this, &m_btnStart, START_TIP_TEXT);

    m_pPanelTip = MakeToolTip(this, this, PANEL_TIP_TEXT);

    StatusPanel::InitStatusPanel(this);
    StatusPanel::SetPanelState(PANEL_IDLE);

    SetWindowText(m_title);

    // Full when the engine says the device is done.
    m_progress.SetRange(0, PROGRESS_DONE);
    m_progress.SetPos(0);
    return TRUE;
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
    if (!BeginUploadRun())
        return;
    if (!AfxBeginThread(UploadThreadProc, &m_uploader, THREAD_PRIORITY_NORMAL, 0, 0)) {
        AbandonUploadRun();
        AfxMessageBox(RUN_NO_WORKER_TEXT);
    }
}

void CUploadDlg::EndWhenIdle(int result)
{
    m_deferredResult = result;
    if (g_Busy.load(std::memory_order_acquire)) {
        // The window stays up and live; the run goes on to its completion message.
        if (!m_runWatch.joinable())
            m_runWatch = std::jthread(WatchForRunOver, m_hWnd);
        return;
    }
    // Joined before the window goes, so the watch never posts to a window that is gone.
    m_runWatch = std::jthread();
    if (result == IDOK)
        CDialog::OnOK();
    else
        CDialog::OnCancel();
}

LRESULT CUploadDlg::OnRunOver(WPARAM, LPARAM)
{
    // The watch has posted its last; a run started since then makes the close wait again.
    m_runWatch = std::jthread();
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
