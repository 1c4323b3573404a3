#pragma once
// Text from files that the system or a device wrote (sysfs, /proc, recordings), taken a line at
// a time.

#include <cstdint>
#include <string_view>
#include <vector>

namespace win32 {

inline std::string_view AsText(const std::vector<std::uint8_t>& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The first line of `text`, without its newline; `text` is left with what follows it.
inline std::string_view TakeLine(std::string_view& text)
{
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
    return line;
}

}  // namespace win32
