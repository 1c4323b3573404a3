#pragma once
// What a run of the main window's upload takes place in: the simulated world of a device script,
// with workers the test joins (or that cannot be started). The main window runs a test's script
// inside its modal loop.

#include "UploadDlg.h"

#include "ScriptedDialog.h"
#include "SimWorld.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RunWorld : public SimWorld {
public:
    explicit RunWorld(const std::string& script);
    ~RunWorld() override;

    int WorkersStarted();

    Hold clockHold;
    // Workers cannot be started while set.
    bool refuseWorkers = false;

private:
    std::mutex m_mutex;
    std::vector<std::thread> m_workers;
    framework::ThreadLauncher m_previousLauncher;
};

// The main window with a script run once it is up.
using ScriptedUploadDlg = Scripted<CUploadDlg>;

// ... that counts the OK commands (Enter among them) that reach it.
class CountingUploadDlg : public ScriptedUploadDlg {
public:
    int m_okCalls = 0;

protected:
    void OnOK() override
    {
        ++m_okCalls;
        ScriptedUploadDlg::OnOK();
    }
};

// The main window's moments a close is tried at, on the virtual clock of a run of the demo's script.
HoldingClock::Point DuringBootPause();
HoldingClock::Point DuringMainSection();
HoldingClock::Point DuringPolling();

// A script of one device that flashes after three queries, a millisecond a report.
inline constexpr const char* FLASHING_DEVICE = "flash-after=3,report-ms=1";
