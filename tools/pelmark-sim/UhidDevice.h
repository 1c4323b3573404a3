#pragma once
// The simulated Pelmark as a Linux uhid device: the kernel's HID core sees a USB HID device, and
// everything the host writes to its hidraw node is handed to a DeviceBehaviour.

#include "DeviceBehaviour.h"
#include "UhidConstants.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

struct uhid_event;

namespace sim::uhid {

struct UhidStats {
    std::size_t outputReports = 0;      // handed to the behaviour
    std::size_t reportIdsStripped = 0;  // of those, how many came with a leading report ID 0
    std::size_t inputReports = 0;       // sent to the host
    std::size_t refusedRequests = 0;    // get and set report requests, which the device refuses
};

class UhidDevice {
public:
    explicit UhidDevice(DeviceBehaviour& behaviour);
    ~UhidDevice();  // the device vanishes with its uhid file
    UhidDevice(const UhidDevice&) = delete;
    UhidDevice& operator=(const UhidDevice&) = delete;

    // Opens the uhid file at `path` and creates the device on it. False, with the reason in
    // `error`, when it cannot.
    bool Create(std::string& error, const char* path = kUhidPath);
    // Creates the device on an open uhid file, which the device owns from then on.
    bool Create(int fd, std::string& error);

    // Serves the device until `stopFd` becomes readable. Reads every event as soon as it comes:
    // the kernel queues only a few output reports for the device and drops the rest when it lags,
    // where a USB host would have waited. False, with the reason, when the uhid file fails.
    bool Run(int stopFd, std::string& error);

    const UhidStats& Stats() const { return m_stats; }

private:
    using Clock = std::chrono::steady_clock;

    bool Handle(const uhid_event& event, std::string& error);
    bool Refuse(const uhid_event& request, std::string& error);
    void TakeOutput(const uhid_event& event);
    bool SendDue(std::string& error);
    int MillisecondsToNextDue() const;
    bool Write(const uhid_event& event, std::string& error);

    DeviceBehaviour& m_behaviour;
    int m_fd = -1;
    Clock::time_point m_created;
    std::multimap<Clock::time_point, std::vector<std::uint8_t>> m_pending;  // by due time, in order
    std::vector<InputReport> m_replies;
    UhidStats m_stats;
};

}  // namespace sim::uhid
