#pragma once
// What the tests of the simulator's transports share.

#include "DeviceBehaviour.h"
#include "UhidConstants.h"

#include <cstdint>
#include <functional>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Only bounds the wait for a report that is already on its way.
inline constexpr int kMessageTimeoutMs = 5000;

inline Bytes Padded(Bytes data)
{
    data.resize(sim::uhid::kReportBytes, 0x00);
    return data;
}

// Records each report it is handed and answers it as the test says, by default with one one-byte
// reply holding the report's number, counted from 0.
class ScriptedBehaviour : public sim::uhid::DeviceBehaviour {
public:
    void TakeOutputReport(sim::uhid::Duration, std::span<const std::uint8_t> data,
                          std::vector<sim::uhid::InputReport>& replies) override
    {
        const std::size_t number = taken.size();
        taken.emplace_back(data.begin(), data.end());
        replies = answer ? answer(number)
                         : std::vector<sim::uhid::InputReport>{{sim::uhid::Duration{0}, {static_cast<std::uint8_t>(number)}}};
    }

    std::function<std::vector<sim::uhid::InputReport>(std::size_t)> answer;  // set before the device runs
    std::vector<Bytes> taken;                                                 // read once it has stopped
};
