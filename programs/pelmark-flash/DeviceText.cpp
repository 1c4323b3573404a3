#include "DeviceText.h"

#include <cstdint>

namespace {

constexpr char kEscapeDigits[] = "0123456789abcdef";
constexpr std::uint8_t kFirstShownByte = 0x20;
constexpr std::uint8_t kDelete = 0x7f;
constexpr std::uint32_t kFirstC1Control = 0x80;
constexpr std::uint32_t kLastC1Control = 0x9f;

void AppendEscape(std::string& out, std::uint8_t byte)
{
    out += "\\x";
    out += kEscapeDigits[byte >> 4];
    out += kEscapeDigits[byte & 0xF];
}

// How many bytes the UTF-8 sequence at the start of `text` has, and its code point; 0 when it is
// not one (a stray continuation byte, a cut or overlong sequence, a surrogate, past U+10FFFF).
std::size_t Utf8Sequence(std::string_view text, std::uint32_t& codePoint)
{
    const auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t length;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[i]);
        if ((next & 0xc0) != 0x80)
            return 0;
        codePoint = codePoint << 6 | (next & 0x3f);
    }
    constexpr std::uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kShortest[length] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
        return 0;
    return length;
}

}  // namespace

std::string DeviceText(std::string_view text)
{
    if (text.empty())
        return "?";
    std::string out;
    std::size_t characters = 0;
    while (!text.empty()) {
        if (characters == MAX_DEVICE_TEXT_CHARACTERS) {
            out += "...";
            break;
        }
        ++characters;
        std::uint32_t codePoint = 0;
        const std::size_t length = Utf8Sequence(text, codePoint);
        const bool control = codePoint < kFirstShownByte || codePoint == kDelete ||
                             (codePoint >= kFirstC1Control && codePoint <= kLastC1Control);
        if (length == 0 || control || codePoint == '\\') {
            // A C1 control is shown byte by byte, as is a byte that starts no character.
            const std::size_t shown = length == 0 ? 1 : length;
            for (std::size_t i = 0; i < shown; ++i)
                AppendEscape(out, static_cast<std::uint8_t>(text[i]));
            text.remove_prefix(shown);
            continue;
        }
        out.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return out;
}
