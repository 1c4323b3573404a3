#pragma once
// The simulated Pelmark behind a USB HID gadget: it reads the output reports the host sends over
// the interrupt OUT endpoint from the function's device node (/dev/hidgN), at its own pace, and
// writes its replies there.

#include "ReadPacer.h"
#include "ReportExchange.h"

#include <cstddef>
#include <string>

namespace sim::uhid {

class GadgetDevice {
public:
    GadgetDevice(DeviceBehaviour& behaviour, const Pacing& pacing);

    // Serves the device on the open, non-blocking node `fd` until `stopFd` becomes readable. Once
    // the node fails (the gadget was unbound from its controller) the device goes on waiting for
    // `stopFd` alone. False, with the reason, when the behaviour's reply cannot be sent at all.
    bool Run(int fd, int stopFd, std::string& error);

    const ReportStats& Stats() const { return m_exchange.Stats(); }
    // Why the node failed, when it did.
    const std::string& HostGone() const { return m_hostGone; }
    // From the first output report it read to the last.
    Duration ReadingTime() const { return m_lastRead - m_firstRead; }

private:
    bool Read(int fd, std::string& error);
    void SendDue(int fd);
    void Lose(const char* what, int error);

    ReportExchange m_exchange;
    ReadPacer m_pacer;
    std::string m_hostGone;
    ReportExchange::Clock::time_point m_firstRead{};
    ReportExchange::Clock::time_point m_lastRead{};
};

}  // namespace sim::uhid
