#pragma once
// The simulated Pelmark as a Linux uhid device: the kernel's HID core sees a USB HID device, and
// everything the host writes to its hidraw node is handed to a DeviceBehaviour.

#include "ReportExchange.h"
#include "UhidConstants.h"

#include <cstddef>
#include <optional>
#include <string>

struct uhid_event;

namespace sim::uhid {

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

    const ReportStats& Stats() const { return m_exchange->Stats(); }
    // Get and set report requests, which the device refuses.
    std::size_t RefusedRequests() const { return m_refusedRequests; }

private:
    bool Handle(const uhid_event& event, std::string& error);
    bool Refuse(const uhid_event& request, std::string& error);
    bool TakeOutput(const uhid_event& event, std::string& error);
    bool SendDue(std::string& error);
    int MillisecondsToNextDue() const;
    bool Write(const uhid_event& event, std::string& error);

    DeviceBehaviour& m_behaviour;
    int m_fd = -1;
    std::optional<ReportExchange> m_exchange;  // from the device's creation on
    std::size_t m_refusedRequests = 0;
};

}  // namespace sim::uhid
