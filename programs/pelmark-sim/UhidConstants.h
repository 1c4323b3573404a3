#pragma once
// What the virtual Pelmark shows the kernel: its identity, its reports and its report descriptor.

#include <cstddef>
#include <cstdint>

namespace sim::uhid {

inline constexpr char kUhidPath[] = "/dev/uhid";
inline constexpr char kDeviceName[] = "Pelmark";
inline constexpr std::uint16_t kBusUsb = 0x0003;  // BUS_USB: the tool looks for a USB device
inline constexpr std::uint32_t kVendorId = 0x1220;
inline constexpr std::uint32_t kProductId = 0x0004;

// Data bytes of each input and output report. The reports are not numbered, so no report ID
// travels with them on USB; hidraw writes carry kUnnumberedReportId in front all the same.
inline constexpr std::size_t kReportBytes = 64;
inline constexpr std::uint8_t kUnnumberedReportId = 0;

// Vendor-defined: one input and one output report of kReportBytes bytes each, without report IDs.
inline constexpr std::uint8_t kReportDescriptor[] = {
    0x06, 0x00, 0xFF,               // Usage Page (vendor defined 0xFF00)
    0x09, 0x01,                     // Usage (1)
    0xA1, 0x01,                     // Collection (Application)
    0x15, 0x00,                     //   Logical Minimum (0)
    0x26, 0xFF, 0x00,               //   Logical Maximum (255)
    0x75, 0x08,                     //   Report Size (8 bits)
    0x95, std::uint8_t{kReportBytes},  //   Report Count
    0x09, 0x01,                     //   Usage (1)
    0x81, 0x02,                     //   Input (Data, Variable, Absolute)
    0x95, std::uint8_t{kReportBytes},  //   Report Count
    0x09, 0x01,                     //   Usage (1)
    0x91, 0x02,                     //   Output (Data, Variable, Absolute)
    0xC0,                           // End Collection
};

}  // namespace sim::uhid
