/*
 * A working panel dialog for the tests, with two bitmap switches, a progress bar, three tooltips
 * and an About item in the system menu. OnInitDialog builds all of it, PreTranslateMessage then
 * feeds messages to the tooltips, and OnSysCommand opens the About box with the test's aboutScript
 * and keeps its result for the test to read.
 */
#include "TestPanelDialog.h"

#include "resource.h"

namespace {

std::unique_ptr<CToolTipCtrl> MakeTip(CWnd* parent, CWnd* tool, LPCTSTR text)
{
    auto tip = std::make_unique<CToolTipCtrl>();
    tip->Create(parent);
    tip->AddTool(tool, text);
    tip->Activate(TRUE);
    return tip;
}

}  // namespace

BEGIN_MESSAGE_MAP(TestPanelDialog, ScriptedDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_EXIT_BUTTON, &TestPanelDialog::OnExit)
    ON_BN_CLICKED(IDC_START_BUTTON, &TestPanelDialog::OnStart)
END_MESSAGE_MAP()

TestPanelDialog::TestPanelDialog()
    : ScriptedDialog(IDD_UPLOAD_DIALOG), m_hIcon(::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME)))
{
}

BOOL TestPanelDialog::OnInitDialog()
{
    // The base class posts the script message rather than sending it, so at 96 dpi the script
    // starts only after the controls below exist.
    ScriptedDialog::OnInitDialog();

    CDC* dc = GetDC();
    if (dc->GetDeviceCaps(LOGPIXELSX) != 96 || dc->GetDeviceCaps(LOGPIXELSY) != 96) {
        AfxMessageBox(DPI_MESSAGE, MB_OK);
        SendMessage(WM_CLOSE);
    }
    ReleaseDC(dc);

    if (CMenu* menu = GetSystemMenu(FALSE)) {
        CString about;
        // Without a text for the item, the system menu stays as it is, with no stray separator.
        if (about.LoadString(IDS_ABOUTBOX) && !about.IsEmpty()) {
            menu->AppendMenu(MF_SEPARATOR);
            menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    RECT client;
    GetClientRect(&client);
    m_progress.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | PBS_SMOOTH,
                      {0, client.bottom - PROGRESS_HEIGHT, client.right, client.bottom}, this, IDC_PROGRESS);
    m_btnExit.Create("", WS_CHILD | WS_VISIBLE | BS_RIGHT | BS_OWNERDRAW, EXIT_RECT, this, IDC_EXIT_BUTTON);
    // The order is up, down, focused, disabled; using the up image for the last two means that
    // only pressing changes the picture.
    m_btnExit.LoadBitmaps(IDB_EDIT_UP, IDB_EDIT_DOWN, IDB_EDIT_UP, IDB_EDIT_UP);
    m_pExitTip = MakeTip(this, &m_btnExit, EXIT_TIP);
    m_btnStart.Create("", WS_CHILD | WS_VISIBLE | BS_RIGHT | BS_OWNERDRAW, START_RECT, this, IDC_START_BUTTON);
    m_btnStart.LoadBitmaps(IDB_BOOST_UP, IDB_BOOST_DOWN, IDB_BOOST_UP, IDB_BOOST_UP);
    m_pStartTip = MakeTip(this, &m_btnStart, START_TIP);
    // The dialog is its own tool here, which gives a tip to the area outside the switches.
    m_pPanelTip = MakeTip(this, this, PANEL_TIP);

    SetWindowText("Pelmark Update - Software Version 1.05");
    m_progress.SetRange(0, 100);
    m_progress.SetPos(0);
    return TRUE;
}

BOOL TestPanelDialog::PreTranslateMessage(MSG* msg)
{
    for (const auto* tip : {&m_pExitTip, &m_pStartTip, &m_pPanelTip}) {
        // Messages can arrive before OnInitDialog has made the tips, when these pointers are still
        // null.
        if (*tip)
            (*tip)->RelayEvent(msg);
    }
    return ScriptedDialog::PreTranslateMessage(msg);
}

void TestPanelDialog::OnSysCommand(UINT id, LPARAM lParam)
{
    // The system uses the low bits of a command id itself, so they are masked off before
    // comparing.
    if ((id & SYSTEM_COMMAND_MASK) == IDM_ABOUTBOX) {
        ScriptedDialog about(IDD_ABOUTBOX);
        about.script = aboutScript;
        m_aboutResult = about.DoModal();
        return;
    }
    ScriptedDialog::OnSysCommand(id, lParam);
}

void TestPanelDialog::OnPaint()
{
    if (!IsIconic()) {
        ScriptedDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(&rect);
    // Centres the icon, rounding up: a client width of 37 and an icon of 32 give (37 - 32 + 1) / 2
    // = 3.
    const int x = (rect.right - rect.left - cxIcon + 1) / 2;
    const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR TestPanelDialog::OnQueryDragIcon() { return m_hIcon; }

// Calls CDialog directly, so the dialog ends with IDOK and the tests see no OK call counted.
void TestPanelDialog::OnExit() { CDialog::OnOK(); }
