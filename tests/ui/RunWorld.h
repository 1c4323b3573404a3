#pragma once
// What a run of the main window's upload takes place in: simulated devices on the in-process host,
// a virtual clock that can hold the worker at a chosen moment, workers the test joins, and message
// boxes that are recorded (and can hold the worker while open). The main window runs a test's
// script inside its modal loop.

#include "UploadDlg.h"

#include "ScriptedDialog.h"

#include "Clock.h"
#include "HidHost.h"
#include "SimHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A place where the worker stops until the test lets it go on.
class Hold {
public:
    // Arms the hold; the worker stops at the next place that asks for it.
    void Arm();
    // On the worker: stops here if armed, until Release.
    void StopHereIfArmed();
    // Until the worker has stopped (false if it does not within a generous bound).
    bool WaitUntilHeld();
    void Release();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed = false;
    bool m_held = false;
    bool m_released = false;
};

// The virtual clock, with a hold at the first sleep that `point` picks.
class HoldingClock final : public win32::Clock {
public:
    using Point = std::function<bool(Duration now, Duration until)>;
    void HoldAt(Point point, Hold& hold);

    Duration Now() override { return m_clock.Now(); }
    void SleepUntil(Duration until) override;

private:
    win32::VirtualClock m_clock;
    std::mutex m_mutex;
    Point m_point;
    Hold* m_hold = nullptr;
};

class RunWorld {
public:
    explicit RunWorld(const std::string& script);
    ~RunWorld();
    RunWorld(const RunWorld&) = delete;
    RunWorld& operator=(const RunWorld&) = delete;

    sim::SimHost& Host() { return *m_host; }
    HoldingClock& Clock() { return m_clock; }
    std::vector<std::string> Boxes();
    int WorkersStarted();

    // Holds the worker at the next completion box (before it is shown).
    Hold boxHold;
    Hold clockHold;
    // Workers cannot be started while set.
    bool refuseWorkers = false;
    // The boxes go on to the backend's own box after being recorded (Qt: a real box to click).
    bool showBoxes = false;

private:
    std::shared_ptr<sim::SimHost> m_host;
    win32::ScopedHidHost m_useHost;
    HoldingClock m_clock;
    win32::ScopedClock m_useClock;
    std::mutex m_mutex;
    std::vector<std::string> m_boxes;
    std::vector<std::thread> m_workers;
    framework::MessageBoxHandler m_previousBox;
    framework::ThreadLauncher m_previousLauncher;
};

// The main window with a script run once it is up; a script stopped by a failed assertion ends it.
class ScriptedUploadDlg : public CUploadDlg {
public:
    std::function<void(ScriptedUploadDlg&)> script;

protected:
    BOOL OnInitDialog() override;
    LRESULT OnRunScript(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()
};

// The main window's moments a close is tried at, on the virtual clock of a run of the demo's script.
HoldingClock::Point DuringBootPause();
HoldingClock::Point DuringMainSection();
HoldingClock::Point DuringPolling();

// A script of one device that flashes after three queries, a millisecond a report.
inline constexpr const char* FLASHING_DEVICE = "flash-after=3,report-ms=1";
