/*
 * Runs an upload body inside the modal loop of a panel dialog and keeps a timed record of what
 * changes on screen. Run wires dialog, view and uploader together and sets m_dialog for as long as
 * the loop lasts; only then does WindowChanged turn the backend's notifications into text entries.
 * Record and SeenSince share m_mutex, so the list can be read while entries are still being added.
 */
#include "UploadWorld.h"

BOOL PanelDialog::OnInitDialog()
{
    BarDialog::OnInitDialog();
    StatusPanel::InitStatusPanel(this);
    // The panel is the process's: whatever an earlier dialog of this test process left it in,
    // burning is always entered, and idle then is too.
    StatusPanel::SetPanelState(PANEL_BURNING);
    StatusPanel::SetPanelState(PANEL_IDLE);
    return TRUE;
}

UploadWorld::UploadWorld(const std::vector<sim::DeviceScript>& devices) : SimWorld(devices)
{
    m_backend.SetObserver(this);
}

// The backend sits in a base class and outlives this object's own members, so it must stop calling
// here before m_seen and m_mutex go.
UploadWorld::~UploadWorld() { m_backend.SetObserver(nullptr); }

void UploadWorld::Run(const std::function<void(CFirmwareUploader&, PanelDialog&)>& body, bool withProgress)
{
    PanelDialog dialog;
    // Declared after the dialog and before the uploader: destruction runs backwards, so neither
    // pointer handed on here outlives its target.
    CUploadView view(withProgress ? &dialog.m_progress : nullptr);
    CFirmwareUploader uploader;
    uploader.SelectDevice(0);
    uploader.SetObserver(&view);
    dialog.script = [&](ScriptedDialog&) {
        body(uploader, dialog);
        dialog.EndDialog(IDOK);
    };
    m_dialog = &dialog;
    dialog.DoModal();
    m_dialog = nullptr;
}

std::int32_t UploadWorld::Upload(bool withProgress)
{
    std::int32_t result = -1;
    Run([&](CFirmwareUploader& uploader, PanelDialog&) { result = uploader.Run(); }, withProgress);
    return result;
}

std::vector<Seen> UploadWorld::SeenSince(std::size_t first) const
{
    std::lock_guard lock(m_mutex);
    // A start beyond the end is clamped: first = 10 with 4 entries gives an empty list.
    return {m_seen.begin() + static_cast<std::ptrdiff_t>(std::min(first, m_seen.size())), m_seen.end()};
}

std::vector<int> UploadWorld::ProgressPositions() const
{
    std::vector<int> positions;
    for (const Seen& seen : SeenSince())
        if (seen.what.starts_with("progress "))
            positions.push_back(std::stoi(seen.what.substr(9)));
    return positions;
}

void UploadWorld::WindowChanged(HWND window, UINT changes)
{
    if (!m_dialog || !m_dialog->m_hWnd)
        return;
    if (window == m_dialog->m_hWnd && (changes & framework::CHANGE_REPAINT))
        Record("repaint");
    if (window == m_dialog->m_progress.m_hWnd && (changes & framework::CHANGE_PROGRESS))
        Record("progress " + std::to_string(::SendMessage(window, PBM_GETPOS, 0, 0)));
    if ((changes & framework::CHANGE_VISIBLE) && ::IsWindowVisible(window)) {
        const int id = ::GetDlgCtrlID(window);
        if (id == IDC_LCD_IDLE || id == IDC_LCD_SENDING || id == IDC_LCD_BURNING || id == IDC_LCD_DONE)
            Record("image " + std::to_string(id));
        else if (id >= IDC_LED_0 && id <= IDC_LED_19)
            Record("led " + std::to_string(id));
    }
}

void UploadWorld::BoxShown(const std::string& text) { Record("box " + text); }

void UploadWorld::Record(std::string what)
{
    const long long at = NowMs();
    std::lock_guard lock(m_mutex);
    m_seen.push_back({at, std::move(what)});
}
