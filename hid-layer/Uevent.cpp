#include "Uevent.h"

#include "TextLines.h"

#include <limits>

namespace win32 {

namespace {

constexpr std::string_view kHidIdKey = "HID_ID";
constexpr std::size_t kMaxHexDigits = 8;
constexpr unsigned kHexRadix = 16;
constexpr unsigned kDecimalDigits = 10;

std::optional<std::uint16_t> ParseHexField(std::string_view field)
{
    if (field.empty() || field.size() > kMaxHexDigits)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : field) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a') + kDecimalDigits;
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A') + kDecimalDigits;
        else
            return std::nullopt;
        value = value * kHexRadix + digit;
    }
    if (value > std::numeric_limits<std::uint16_t>::max())
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

std::optional<HidId> ParseHidId(std::string_view uevent)
{
    const auto value = UeventValue(uevent, kHidIdKey);
    if (!value)
        return std::nullopt;
    std::string_view rest = *value;
    std::optional<std::uint16_t> fields[3];
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const bool last = i + 1 == std::size(fields);
        const std::size_t colon = last ? std::string_view::npos : rest.find(':');
        if (!last && colon == std::string_view::npos)
            return std::nullopt;
        fields[i] = ParseHexField(rest.substr(0, colon));
        if (!fields[i])
            return std::nullopt;
        rest = last ? std::string_view{} : rest.substr(colon + 1);
    }
    return HidId{*fields[0], *fields[1], *fields[2]};
}

std::optional<std::string_view> UeventValue(std::string_view uevent, std::string_view key)
{
    std::optional<std::string_view> value;
    while (!uevent.empty()) {
        const std::string_view line = TakeLine(uevent);
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') {
            // A key twice means a value with a newline in it (a device's name can hold one)
            // wrote a line of its own: neither can be trusted.
            if (value)
                return std::nullopt;
            value = line.substr(key.size() + 1);
        }
    }
    return value;
}

}  // namespace win32
