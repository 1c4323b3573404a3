#pragma once
// How one simulated device behaves, set per test, and the facts of the Pelmark it starts from.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace sim {

using Duration = std::chrono::nanoseconds;

inline constexpr std::uint16_t kUsbBus = 0x0003;
inline constexpr std::uint16_t kPelmarkVendorId = 0x1220;
inline constexpr std::uint16_t kPelmarkProductId = 0x0004;
// The IDs of the other device a script can put in front of the Pelmark: same maker, other product.
inline constexpr std::uint16_t kOtherProductId = 0x0005;
// A whole report as Windows counts it: the report ID byte and 64 bytes.
inline constexpr std::uint16_t kPelmarkReportBytes = 65;
// The lengths a simulated device can have: from a report ID byte and one byte of data to what the
// 16-bit lengths hold.
inline constexpr unsigned kMinReportBytes = 2;
inline constexpr unsigned kMaxReportBytes = 0xFFFF;

// Status words of a reply.
inline constexpr std::uint32_t kStatusWriting = 0x000001;
inline constexpr std::uint32_t kStatusFlashDone = 0x000003;
// What a wrong-status device sends in place of kStatusFlashDone: the bytes 03 00 00.
inline constexpr std::uint32_t kStatusFlashDoneWrongOrder = 0x030000;

// The kernel gives up a USB interrupt write the device does not take after this long.
inline constexpr Duration kStalledWriteTimeout = std::chrono::seconds(5);
// hidraw keeps at most this many unread input reports per open file and drops newer ones.
inline constexpr std::size_t kInputQueueReports = 64;

struct DeviceScript {
    std::uint16_t vendorId = kPelmarkVendorId;
    std::uint16_t productId = kPelmarkProductId;
    // HID_UNIQ and HID_PHYS as the kernel gives them; empty: none.
    std::string serial;
    std::string physical;
    // Report lengths as Windows counts them, report ID byte included.
    std::uint16_t outputReportBytes = kPelmarkReportBytes;
    std::uint16_t inputReportBytes = kPelmarkReportBytes;
    // Each report, either way, takes up to this long: it goes in the next frame of this length
    // (1 ms models a full-speed USB interrupt endpoint). 0: at once.
    Duration reportTime{0};

    // The flash is written once both hold: this many status queries have come (the reply to this
    // one is the first with status 3), and this long has passed since the data end.
    unsigned flashAfterQueries = 1;
    Duration flashAfterTime{0};

    bool silent = false;       // never replies
    bool badHeader = false;    // replies with a wrong byte in the header
    bool wrongStatus = false;  // reports a written flash as 03 00 00

    std::optional<std::size_t> unplugAfter;        // vanishes once it has taken this many reports
    std::optional<std::size_t> refuseWritesAfter;  // refuses every report after this many at once
    std::optional<std::size_t> stallWritesAfter;   // takes no report after this many; each write fails after kStalledWriteTimeout
    // Once it has taken pauseAfter reports it takes nothing for pauseTime, then goes on; a write
    // that would wait past kStalledWriteTimeout meanwhile fails then, as the kernel gives it up.
    std::optional<std::size_t> pauseAfter;
    Duration pauseTime{0};

    bool badDescriptor = false;  // its report descriptor is unbalanced, so its capabilities cannot be read
    bool exclusive = false;      // a second handle on it cannot be opened
};

}  // namespace sim
