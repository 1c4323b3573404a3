#pragma once
// A HID host in front of another that notes when each report is handed to the device, so a
// benchmark can time the gap from one data report's write to the next: everything the host does
// per report (engine, slot, layer, window calls) with a device that costs nothing.

#include "HidHost.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class TimingHost final : public win32::HidHost {
public:
    struct Write {
        std::chrono::steady_clock::time_point at;
        std::uint8_t command;
    };

    explicit TimingHost(std::shared_ptr<win32::HidHost> inner) : m_inner(std::move(inner)) {}

    std::vector<std::string> Enumerate() override { return m_inner->Enumerate(); }
    std::unique_ptr<win32::HidConnection> Open(const std::string& path) override;

    // Every write so far, in order.
    std::vector<Write> Writes() const;

private:
    friend class TimingConnection;
    void Note(std::uint8_t command);

    std::shared_ptr<win32::HidHost> m_inner;
    mutable std::mutex m_mutex;
    std::vector<Write> m_writes;
};
