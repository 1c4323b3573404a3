#pragma once
// What an upload test runs in: the simulated world, the headless window system with the
// program's resources, a panel dialog made from the main window's template (status images, LEDs,
// a progress bar), and a record of what a user would have seen.

#include "FirmwareUploader.h"
#include "StatusPanel.h"
#include "UploadView.h"

#include "Framework.h"
#include "HeadlessBackend.h"
#include "ScriptedDialog.h"
#include "SimWorld.h"
#include "resource.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

// The main window's template with the controls the upload drives, bound as the main window binds
// them.
class PanelDialog : public BarDialog {
protected:
    BOOL OnInitDialog() override;
};

// One thing a user would have seen change.
struct Seen {
    long long atMs;
    std::string what;  // "progress N", "image ID", "led N", "repaint", "box TEXT"
};

// The window system comes first, so the world's message boxes stand over the backend's.
class HeadlessWindows {
protected:
    framework::ScopedResourceModule m_resources{g_ProgramResources};
    framework::headless::HeadlessBackend m_backend;
};

class UploadWorld : private HeadlessWindows, public SimWorld, public framework::headless::Observer {
public:
    explicit UploadWorld(const std::vector<sim::DeviceScript>& devices = {sim::DeviceScript{}});
    ~UploadWorld() override;

    // Runs `body` inside the panel dialog's modal loop, with the uploader told through the window's
    // observer, linked to the dialog's bar.
    void Run(const std::function<void(CFirmwareUploader&, PanelDialog&)>& body, bool withProgress = true);
    // One upload; its result.
    std::int32_t Upload(bool withProgress = true);

    sim::PelmarkModel Model(std::size_t device = 0) { return Device(device).Model(); }
    std::vector<Seen> SeenSince(std::size_t first = 0) const;
    std::vector<int> ProgressPositions() const;

    // Observer
    void WindowChanged(HWND window, UINT changes) override;

protected:
    void BoxShown(const std::string& text) override;

private:
    void Record(std::string what);

    PanelDialog* m_dialog = nullptr;
    mutable std::mutex m_mutex;
    std::vector<Seen> m_seen;
};
