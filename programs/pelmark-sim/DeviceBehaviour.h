#pragma once
// What the virtual device does with the reports it is sent: the seam between the uhid transport
// and a model of the Pelmark.

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

namespace sim::uhid {

using Duration = std::chrono::nanoseconds;

struct InputReport {
    Duration delay{0};               // how long after the output report that caused it it goes out
    std::vector<std::uint8_t> data;  // at most kReportBytes; a shorter one is sent padded with zeros
};

class DeviceBehaviour {
public:
    virtual ~DeviceBehaviour() = default;

    // Takes one output report's data as a USB device gets it (no report ID byte), `time` after the
    // device was created, and appends the input reports that answer it, if any, to `replies`.
    virtual void TakeOutputReport(Duration time, std::span<const std::uint8_t> data,
                                  std::vector<InputReport>& replies) = 0;
};

}  // namespace sim::uhid
