#pragma once
// What a test of an upload runs in: simulated devices on the in-process host, a virtual clock that
// can hold the worker at a chosen moment, and message boxes that are recorded with the time they
// were asked for and answered at once (and can hold the worker while open). Each is installed for
// the life of the world and what was there before is put back after.

#include "MessageBox.h"

#include "Clock.h"
#include "SimHost.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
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
    // Spares the sleeps of a world that holds nothing the lock.
    std::atomic<bool> m_pointSet{false};
    std::mutex m_mutex;
    Point m_point;
    Hold* m_hold = nullptr;
};

struct ShownBox {
    std::string text;
    long long atMs;
    friend bool operator==(const ShownBox&, const ShownBox&) = default;
};

class SimWorld {
public:
    explicit SimWorld(const std::vector<sim::DeviceScript>& devices = {});
    explicit SimWorld(std::shared_ptr<sim::SimHost> host);
    virtual ~SimWorld();
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    sim::SimHost& Host() { return *m_host; }
    sim::SimDevice& Device(std::size_t index) { return m_host->Device(index); }
    HoldingClock& Clock() { return m_clock; }
    long long NowMs();

    std::vector<ShownBox> ShownBoxes() const;
    std::vector<std::string> Boxes() const;

    // Holds the worker at the next box (before it is answered).
    Hold boxHold;
    // The boxes go on to the handler that was there before once recorded (Qt: a real box to click).
    bool showBoxes = false;

protected:
    // Each box as it is recorded, on the thread that asked for it.
    virtual void BoxShown(const std::string& text);

private:
    std::shared_ptr<sim::SimHost> m_host;
    win32::ScopedHidHost m_useHost;
    HoldingClock m_clock;
    win32::ScopedClock m_useClock;
    mutable std::mutex m_boxMutex;
    std::vector<ShownBox> m_boxes;
    framework::MessageBoxHandler m_previousBox;
};
