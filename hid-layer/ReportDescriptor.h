#pragma once
// Report lengths from a HID report descriptor, counted as Windows counts them. The descriptor
// comes from whatever is plugged in, so the parser takes it as hostile input: it returns lengths or
// nothing, in time linear in the descriptor's size and in fixed memory.

#include <cstdint>
#include <optional>
#include <span>

namespace win32 {

struct ReportLayout {
    // The longest report of each kind in bytes plus the report ID byte, which Windows always
    // counts; 0 for a kind the device has none of.
    std::uint16_t inputBytes = 0;
    std::uint16_t outputBytes = 0;
    std::uint16_t featureBytes = 0;
    // Whether the reports carry report IDs; hidraw hands over reads of a device without them with
    // no ID byte in front.
    bool numbered = false;
};

// Nothing for a descriptor that is cut short, unbalanced (collections, push and pop), uses report
// ID 0 or one above 255, mixes numbered and unnumbered reports, or has a report too long for the
// 16-bit lengths.
std::optional<ReportLayout> ParseReportDescriptor(std::span<const std::uint8_t> descriptor);

}  // namespace win32
