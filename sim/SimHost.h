#pragma once
// The in-process transport: a HID host that serves simulated devices in place of the real ones.
// Its interfaces behave like hidraw files of a USB device: a write's leading report ID byte 0 is
// stripped, so the model sees what a USB device receives; every open handle gets its own copy of
// each input report, queued until read; a report takes the device's report time, on the
// installed clock; one handle at a time can claim a device, as an flock on a hidraw node.

#include "PelmarkModel.h"
#include "Script.h"

#include "HidHost.h"

#include <deque>
#include <memory>
#include <mutex>
#include <utility>

namespace sim {

// A vendor-defined collection with one input and one output report of 8-bit fields, without
// report IDs, of these lengths (counting the report ID byte, as Windows does).
std::vector<std::uint8_t> VendorDescriptor(std::uint16_t inputReportBytes, std::uint16_t outputReportBytes);

class SimDevice {
public:
    SimDevice(std::string path, const DeviceScript& script);

    const std::string& Path() const { return m_path; }
    const DeviceScript& Script() const { return m_script; }

    // Copies, safe while other threads use the device.
    PelmarkModel Model() const;
    // `look(model)` under the device's lock, for what is too big to copy (a whole upload's record).
    template <typename Look>
    auto Inspect(Look look) const
    {
        std::lock_guard lock(m_mutex);
        return look(std::as_const(m_model));
    }
    std::size_t RefusedWrites() const;
    std::size_t StalledWrites() const;
    std::size_t Opens() const;        // handles opened on it so far
    std::size_t OpenHandles() const;  // handles open now
    bool Claimed() const;             // whether a handle holds it for itself

    bool Present() const;
    // Pulls the plug: from now on it is not enumerated, cannot be opened, and its handles fail.
    void Unplug();

private:
    friend class SimConnection;

    struct QueuedReport {
        Duration readyAt;
        std::vector<std::uint8_t> data;
    };
    using InputQueue = std::deque<QueuedReport>;

    Duration NextFrame(Duration now) const;
    bool Write(std::span<const std::uint8_t> report);
    win32::ReadOutcome Read(InputQueue& queue, std::span<std::uint8_t> report, std::size_t& length, Duration timeout);
    bool Attach(InputQueue& queue);
    void Detach(InputQueue& queue);
    bool Claim(const InputQueue& queue);

    const std::string m_path;
    const DeviceScript m_script;
    const std::vector<std::uint8_t> m_descriptor;

    mutable std::mutex m_mutex;
    PelmarkModel m_model;
    bool m_present;
    std::size_t m_offered = 0;
    std::size_t m_refused = 0;
    std::size_t m_stalled = 0;
    std::size_t m_opens = 0;
    std::vector<InputQueue*> m_queues;
    const InputQueue* m_claimant = nullptr;  // the handle that holds the device, by its queue
    Duration m_pausedUntil{0};
};

class SimHost final : public win32::HidHost {
public:
    SimHost() = default;
    explicit SimHost(const Script& script);

    // Adds a device, enumerated after those attached before it.
    SimDevice& Attach(const DeviceScript& script);
    SimDevice& Device(std::size_t index) const;
    std::size_t DeviceCount() const;

    std::vector<std::string> Enumerate() override;
    win32::InterfacePlace Place(const std::string& path) override;
    std::unique_ptr<win32::HidConnection> Open(const std::string& path) override;

private:
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<SimDevice>> m_devices;
};

}  // namespace sim
