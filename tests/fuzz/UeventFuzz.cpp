// Any bytes as a uevent file: the parser finds an identity or nothing, never crashes or reads past
// the input, and an identity it finds reads back the same from the kernel's own way of writing it.
// A field it gives is one line's value, of a key that has no other line.

#include "Uevent.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::string_view kFields[] = {"HID_UNIQ", "HID_PHYS", "HID_NAME"};

std::size_t KeyLines(std::string_view uevent, std::string_view key)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at <= uevent.size();) {
        const std::size_t newline = std::min(uevent.find('\n', at), uevent.size());
        const std::string_view line = uevent.substr(at, newline - at);
        count += line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=';
        at = newline + 1;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view uevent(reinterpret_cast<const char*>(data), size);
    for (const std::string_view key : kFields) {
        const auto value = win32::UeventValue(uevent, key);
        if (value.has_value() != (KeyLines(uevent, key) == 1) || (value && value->find('\n') != std::string_view::npos))
            std::abort();
    }
    const auto id = win32::ParseHidId(uevent);
    if (!id)
        return 0;
    char line[32];
    const int length = std::snprintf(line, sizeof line, "HID_ID=%04X:%08X:%08X\n", id->bus, id->vendor, id->product);
    const auto again = win32::ParseHidId(std::string_view(line, static_cast<std::size_t>(length)));
    if (!again || again->bus != id->bus || again->vendor != id->vendor || again->product != id->product)
        std::abort();
    return 0;
}
