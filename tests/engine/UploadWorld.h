#pragma once
// What an upload test runs in: the headless window system with the program's resources, a panel
// dialog made from the main window's template (status images, LEDs, a progress bar), simulated
// devices on the in-process host, the virtual clock, and a record of what a user would have seen.

#include "FirmwareUploader.h"
#include "StatusPanel.h"

#include "Framework.h"
#include "HeadlessBackend.h"
#include "resource.h"

#include "Clock.h"
#include "SimHost.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The main window's template with the controls the upload drives, bound as the main window binds
// them; `script` runs inside its modal loop.
class PanelDialog : public CDialog {
public:
    PanelDialog() : CDialog(IDD_UPLOAD_DIALOG) {}

    CProgressCtrl m_progress;
    std::function<void()> script;

protected:
    BOOL OnInitDialog() override;
    LRESULT OnRunScript(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// One thing a user would have seen change.
struct Seen {
    long long atMs;
    std::string what;  // "progress N", "image ID", "led N", "repaint", "box TEXT"
};

class UploadWorld : public framework::headless::Observer {
public:
    explicit UploadWorld(const std::vector<sim::DeviceScript>& devices = {sim::DeviceScript{}});
    ~UploadWorld() override;

    // Runs `body` inside the panel dialog's modal loop, with the uploader linked to its bar.
    void Run(const std::function<void(CFirmwareUploader&, PanelDialog&)>& body, bool withProgress = true);
    // One upload; its result.
    std::int32_t Upload(bool withProgress = true);

    sim::PelmarkModel Model(std::size_t device = 0) { return m_host->Device(device).Model(); }
    long long NowMs() const;
    std::vector<Seen> SeenSince(std::size_t first = 0) const;
    std::vector<int> ProgressPositions() const;
    std::vector<std::string> Boxes() const;

    // Observer
    void WindowChanged(HWND window, UINT changes) override;
    int MessageBox(LPCTSTR text, UINT type) override;

private:
    void Record(std::string what);

    framework::ScopedResourceModule m_resources{g_ProgramResources};
    framework::headless::HeadlessBackend m_backend;
    std::shared_ptr<sim::SimHost> m_host;
    win32::ScopedHidHost m_useHost;
    mutable win32::VirtualClock m_clock;
    win32::ScopedClock m_useClock;
    PanelDialog* m_dialog = nullptr;
    mutable std::mutex m_mutex;
    std::vector<Seen> m_seen;
};
