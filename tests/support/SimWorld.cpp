/*
 * Runs uploads against simulated devices on virtual time and lets a test stop the worker at a
 * chosen sleep or message box. The test arms a Hold, the worker parks in it, and the test waits
 * for that, looks around and releases it. A box is recorded before it may hold, so it is already
 * listed while the worker stands in it.
 */
#include "SimWorld.h"

#include <utility>

namespace {

// A failure bound for waits on the worker, never a measure.
constexpr std::chrono::seconds HOLD_WAIT_LIMIT{30};

std::shared_ptr<sim::SimHost> HostOf(const std::vector<sim::DeviceScript>& devices)
{
    auto host = std::make_shared<sim::SimHost>();
    for (const auto& device : devices)
        host->Attach(device);
    return host;
}

}  // namespace

void Hold::Arm()
{
    std::lock_guard lock(m_mutex);
    m_armed = true;
    m_held = false;
    // Forgets an earlier Release, which would otherwise let the next stop straight through.
    m_released = false;
}

void Hold::StopHereIfArmed()
{
    std::unique_lock lock(m_mutex);
    if (!m_armed)
        return;
    // One arming stops one arrival; later ones pass until Arm is called again.
    m_armed = false;
    m_held = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_released; });
}

// m_held outlasts Release until the next Arm, so a late call still returns true.
bool Hold::WaitUntilHeld()
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, HOLD_WAIT_LIMIT, [this] { return m_held; });
}

void Hold::Release()
{
    std::lock_guard lock(m_mutex);
    // Disarms too, so a worker that arrives after the release does not stop.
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
    m_pointSet = true;
}

void HoldingClock::SleepUntil(Duration until)
{
    Hold* hold = nullptr;
    if (m_pointSet) {
        std::lock_guard lock(m_mutex);
        // Checked again under the lock, since another thread may have taken the point after the
        // flag was read.
        if (m_point && m_point(m_clock.Now(), until)) {
            m_point = nullptr;
            m_pointSet = false;
            hold = std::exchange(m_hold, nullptr);
        }
    }
    // Stops with m_mutex free and before the clock's own sleep, so HoldAt can be called meanwhile.
    if (hold)
        hold->StopHereIfArmed();
    m_clock.SleepUntil(until);
}

SimWorld::SimWorld(const std::vector<sim::DeviceScript>& devices) : SimWorld(HostOf(devices)) {}

SimWorld::SimWorld(std::shared_ptr<sim::SimHost> host) : m_host(std::move(host)), m_useHost(m_host), m_useClock(m_clock)
{
    m_previousBox = framework::SetMessageBoxHandler([this](LPCTSTR text, UINT type) {
        {
            // Locked for the recording alone, so the test can read the boxes while the worker is
            // held below.
            std::lock_guard lock(m_boxMutex);
            m_boxes.push_back({text, NowMs()});
        }
        BoxShown(text);
        boxHold.StopHereIfArmed();
        return showBoxes && m_previousBox ? m_previousBox(text, type) : IDOK;
    });
}

SimWorld::~SimWorld()
{
    // Frees a worker still stopped in a box. The handler captures this, so the previous one is put
    // back before the members go.
    boxHold.Release();
    framework::SetMessageBoxHandler(std::move(m_previousBox));
}

long long SimWorld::NowMs() { return std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.Now()).count(); }

std::vector<ShownBox> SimWorld::ShownBoxes() const
{
    std::lock_guard lock(m_boxMutex);
    return m_boxes;
}

std::vector<std::string> SimWorld::Boxes() const
{
    std::vector<std::string> texts;
    for (const ShownBox& box : ShownBoxes())
        texts.push_back(box.text);
    return texts;
}

void SimWorld::BoxShown(const std::string&) {}
