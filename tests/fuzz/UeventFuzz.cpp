// Any bytes as a uevent file: the parser finds an identity or nothing, never crashes or reads past
// the input, and an identity it finds reads back the same from the kernel's own way of writing it.

#include "Uevent.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto id = win32::ParseHidId(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!id)
        return 0;
    char line[32];
    const int length = std::snprintf(line, sizeof line, "HID_ID=%04X:%08X:%08X\n", id->bus, id->vendor, id->product);
    const auto again = win32::ParseHidId(std::string_view(line, static_cast<std::size_t>(length)));
    if (!again || again->bus != id->bus || again->vendor != id->vendor || again->product != id->product)
        std::abort();
    return 0;
}
