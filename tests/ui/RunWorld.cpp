/*
 * Lets a test stop an upload's worker thread at a chosen moment and records the boxes and threads
 * the run asks for. Building a RunWorld swaps in a simulated host, a virtual clock and its own box
 * and thread handlers; a worker that sleeps on the clock or raises a box may then park in a Hold
 * until the test's thread releases it. A hold must be armed before the worker can reach its place.
 * Destruction frees parked workers, joins them and only then puts the earlier handlers back.
 */
#include "RunWorld.h"

#include "FirmwareUploader.h"
#include "Script.h"

namespace {

// A failure bound for waits on the worker, never a measure.
constexpr std::chrono::seconds HOLD_WAIT_LIMIT{30};
// The middle of the main section: it runs from about 1.1 s to 21.7 s at a millisecond a report.
constexpr std::chrono::seconds MAIN_SECTION_MIDDLE{10};

std::shared_ptr<sim::SimHost> MakeHost(const std::string& text)
{
    sim::Script script;
    std::string error;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(sim::ParseScript(text, script, error)) << error;
    return std::make_shared<sim::SimHost>(script);
}

HoldingClock::Point SleepOf(std::chrono::milliseconds length)
{
    // Matches on exact length, wherever it falls: for 100 ms, a sleep from 300 to 400 ms fits, one
    // from 300 to 401 ms does not.
    return [length](win32::Clock::Duration now, win32::Clock::Duration until) { return until - now == length; };
}

}  // namespace

void Hold::Arm()
{
    std::lock_guard lock(m_mutex);
    m_armed = true;
    m_held = false;
    m_released = false;
}

void Hold::StopHereIfArmed()
{
    std::unique_lock lock(m_mutex);
    if (!m_armed)
        return;
    // One stop per Arm: later visits pass straight through.
    m_armed = false;
    m_held = true;
    m_changed.notify_all();
    // Waiting gives up the mutex, so Release can get in; the predicate covers spurious wake-ups.
    m_changed.wait(lock, [this] { return m_released; });
}

bool Hold::WaitUntilHeld()
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, HOLD_WAIT_LIMIT, [this] { return m_held; });
}

void Hold::Release()
{
    std::lock_guard lock(m_mutex);
    // A worker that has not arrived yet will not stop here any more.
    m_armed = false;
    m_released = true;
    m_changed.notify_all();
}

void HoldingClock::HoldAt(Point point, Hold& hold)
{
    std::lock_guard lock(m_mutex);
    hold.Arm();
    m_point = std::move(point);
    m_hold = &hold;
}

void HoldingClock::SleepUntil(Duration until)
{
    Hold* hold = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (m_point && m_point(m_clock.Now(), until)) {
            // Cleared on the first match, so later sleeps that would also fit are not held.
            m_point = nullptr;
            hold = std::exchange(m_hold, nullptr);
        }
    }
    // Parked outside the lock, so HoldAt stays usable meanwhile. The virtual time has not advanced
    // yet.
    if (hold)
        hold->StopHereIfArmed();
    m_clock.SleepUntil(until);
}

RunWorld::RunWorld(const std::string& script) : m_host(MakeHost(script)), m_useHost(m_host), m_useClock(m_clock)
{
    m_previousBox = framework::SetMessageBoxHandler([this](LPCTSTR text, UINT type) {
        {
            std::lock_guard lock(m_mutex);
            m_boxes.emplace_back(text);
        }
        // The text is already recorded and the lock dropped, so Boxes() can be read while the
        // worker is parked here.
        boxHold.StopHereIfArmed();
        return showBoxes && m_previousBox ? m_previousBox(text, type) : IDOK;
    });
    m_previousLauncher = framework::SetThreadLauncher([this](std::function<void()> body, UINT) {
        if (refuseWorkers)
            return false;
        std::lock_guard lock(m_mutex);
        m_workers.emplace_back(std::move(body));
        return true;
    });
}

RunWorld::~RunWorld()
{
    // Both holds open before the joins; a worker still parked would never finish.
    boxHold.Release();
    clockHold.Release();
    for (std::thread& worker : m_workers)
        worker.join();
    framework::SetThreadLauncher(std::move(m_previousLauncher));
    framework::SetMessageBoxHandler(std::move(m_previousBox));
}

std::vector<std::string> RunWorld::Boxes()
{
    std::lock_guard lock(m_mutex);
    return m_boxes;
}

int RunWorld::WorkersStarted()
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_workers.size());
}

BEGIN_MESSAGE_MAP(ScriptedUploadDlg, CUploadDlg)
    ON_MESSAGE(WM_RUN_SCRIPT, &ScriptedUploadDlg::OnRunScript)
END_MESSAGE_MAP()

// Posted to the window, so a window that closed during its initialisation never runs it.
BOOL ScriptedUploadDlg::OnInitDialog()
{
    CUploadDlg::OnInitDialog();
    PostMessage(WM_RUN_SCRIPT);
    return TRUE;
}

LRESULT ScriptedUploadDlg::OnRunScript(WPARAM, LPARAM)
{
    if (script)
        script(*this);
    // A failed ASSERT only leaves the script, so without this the dialog would stay open and
    // DoModal would not return.
    if (::testing::Test::HasFatalFailure())
        EndDialog(SCRIPT_FAILED);
    return 0;
}

HoldingClock::Point DuringBootPause() { return SleepOf(std::chrono::milliseconds(BOOT_PAUSE_MS)); }

HoldingClock::Point DuringMainSection()
{
    // Looks only at when a sleep begins: one at 9.999 s passes, the first at 10 s or later is
    // held.
    return [](win32::Clock::Duration now, win32::Clock::Duration) { return now >= MAIN_SECTION_MIDDLE; };
}

HoldingClock::Point DuringPolling() { return SleepOf(std::chrono::milliseconds(POLL_INTERVAL_MS)); }
