#pragma once
// The HID identity in a hidraw interface's sysfs `uevent` file (the line
// HID_ID=bus:vendor:product, in hexadecimal). The file is outside input.

#include <cstdint>
#include <optional>
#include <string_view>

namespace win32 {

struct HidId {
    std::uint16_t bus = 0;
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
};

// Nothing when there is no single HID_ID line, or its fields are not three hexadecimal numbers of at most
// eight digits each that fit 16 bits.
std::optional<HidId> ParseHidId(std::string_view uevent);

// The value of the line KEY=value (`key` without the '='); nothing without such a line, or with
// more than one: a value a device shaped may have made the others.
std::optional<std::string_view> UeventValue(std::string_view uevent, std::string_view key);

}  // namespace win32
