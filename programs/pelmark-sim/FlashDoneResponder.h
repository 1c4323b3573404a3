#pragma once
// A stand-in for the device model: it answers every status query at once with "flash written"
// and takes every other report silently.

#include "DeviceBehaviour.h"

namespace sim::uhid {

class FlashDoneResponder : public DeviceBehaviour {
public:
    void TakeOutputReport(Duration time, std::span<const std::uint8_t> data,
                          std::vector<InputReport>& replies) override;
};

}  // namespace sim::uhid
