/*
 * Holds the replacements for one test together. They take effect in the constructor, which also
 * attaches the devices in the order given, and the earlier box handler comes back in the
 * destructor. The slot under test and the test itself share one host and one clock, so waiting
 * shows up in NowMs and a box is stored with the virtual time at which it appeared.
 */
#pragma once
// What a slot test runs in: simulated devices on the in-process host, the virtual clock, and a
// message box that records its texts and answers at once.

#include "HidDevice.h"
#include "MessageBox.h"

#include "Clock.h"
#include "SimHost.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct ShownBox {
    std::string text;
    long long atMs;
    friend bool operator==(const ShownBox&, const ShownBox&) = default;
};

class SlotWorld {
public:
    explicit SlotWorld(const std::vector<sim::DeviceScript>& devices = {})
        : m_host(std::make_shared<sim::SimHost>()), m_useHost(m_host), m_useClock(m_clock)
    {
        for (const auto& device : devices)
            m_host->Attach(device);
        m_previousHandler = framework::SetMessageBoxHandler([this](LPCTSTR text, UINT) {
            std::lock_guard lock(m_boxMutex);
            m_boxes.push_back({text, NowMs()});
            return IDOK;
        });
    }
    // The installed handler captures this, so it has to be gone before the mutex, the list and the
    // clock are destroyed. A copy would leave the handler pointing at the wrong object.
    ~SlotWorld() { framework::SetMessageBoxHandler(std::move(m_previousHandler)); }
    SlotWorld(const SlotWorld&) = delete;
    SlotWorld& operator=(const SlotWorld&) = delete;

    sim::SimHost& Host() { return *m_host; }
    sim::SimDevice& Device(std::size_t index) { return m_host->Device(index); }

    long long NowMs() { return std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.Now()).count(); }

    std::vector<ShownBox> Boxes()
    {
        std::lock_guard lock(m_boxMutex);
        return m_boxes;
    }

private:
    std::shared_ptr<sim::SimHost> m_host;
    win32::ScopedHidHost m_useHost;
    win32::VirtualClock m_clock;
    // Takes m_clock in its constructor, so it must stay declared after it.
    win32::ScopedClock m_useClock;
    std::mutex m_boxMutex;
    std::vector<ShownBox> m_boxes;
    framework::MessageBoxHandler m_previousHandler;
};
