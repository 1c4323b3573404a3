#pragma once
// The virtual Pelmark's side of the report exchange, whatever carries the reports: each output
// report goes to the behaviour as a USB device gets it, and the replies wait, whole reports, until
// they are due and the transport has sent them.

#include "DeviceBehaviour.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim::uhid {

struct ReportStats {
    std::size_t outputReports = 0;      // handed to the behaviour
    std::size_t reportIdsStripped = 0;  // of those, how many came with a leading report ID 0
    std::size_t inputReports = 0;       // sent to the host
};

class ReportExchange {
public:
    using Clock = std::chrono::steady_clock;

    // How output reports reach the device: as the host wrote them to hidraw, report ID 0 in front
    // (uhid), or as they travel on USB, without it (a gadget).
    enum class Framing { HidrawWrite, Usb };

    ReportExchange(DeviceBehaviour& behaviour, Framing framing, Clock::time_point created);

    // Hands one output report to the behaviour and queues its replies. False, with the reason, when
    // a reply is longer than the device's input reports.
    bool Take(std::span<const std::uint8_t> report, Clock::time_point now, std::string& error);

    // The earliest queued reply when it is due at `now`: a whole report, zero-padded.
    const std::vector<std::uint8_t>* Due(Clock::time_point now) const;
    // Drops the reply Due gave once the transport has sent it.
    void Sent();
    // When the next reply falls due; none while nothing waits.
    std::optional<Clock::time_point> NextDue() const;

    const ReportStats& Stats() const { return m_stats; }

private:
    DeviceBehaviour& m_behaviour;
    const Framing m_framing;
    const Clock::time_point m_created;
    std::multimap<Clock::time_point, std::vector<std::uint8_t>> m_pending;  // by due time, in order
    std::vector<InputReport> m_replies;
    ReportStats m_stats;
};

}  // namespace sim::uhid
