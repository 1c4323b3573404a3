#include "Json.h"

#include <cstdio>

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kAsciiEnd = 0x80;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at the start of `s`, or 0.
std::size_t Utf8Length(std::string_view s)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    if (s.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

}  // namespace

std::string JsonString(std::string_view text)
{
    std::string out = "\"";
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text[0]);
        std::size_t used = 1;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < kFirstPrintable || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c < kAsciiEnd) {
            out += static_cast<char>(c);
        } else if (const std::size_t length = Utf8Length(text)) {
            out += text.substr(0, length);
            used = length;
        } else {
            out += kReplacement;
        }
        text.remove_prefix(used);
    }
    out += '"';
    return out;
}

void JsonLine::Key(std::string_view key)
{
    if (m_text.size() > 1)
        m_text += ',';
    m_text += JsonString(key);
    m_text += ':';
}

JsonLine& JsonLine::Add(std::string_view key, std::string_view text)
{
    Key(key);
    m_text += JsonString(text);
    return *this;
}

JsonLine& JsonLine::Add(std::string_view key, long long number)
{
    Key(key);
    m_text += std::to_string(number);
    return *this;
}

JsonLine& JsonLine::Add(std::string_view key, bool value)
{
    Key(key);
    m_text += value ? "true" : "false";
    return *this;
}

std::string JsonLine::Text() const { return m_text + "}\n"; }

std::optional<std::string> JsonField(std::string_view line, std::string_view key)
{
    const std::string quoted = JsonString(key) + ":";
    std::size_t at = 0;
    // A key comes after the opening brace or a comma, never inside a string value.
    for (;; at += quoted.size()) {
        at = line.find(quoted, at);
        if (at == std::string_view::npos)
            return std::nullopt;
        if (at > 0 && (line[at - 1] == '{' || line[at - 1] == ','))
            break;
    }
    std::string_view rest = line.substr(at + quoted.size());
    if (!rest.starts_with('"'))
        return std::string(rest.substr(0, rest.find_first_of(",}")));
    std::string value;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] == '"')
            return value;
        if (rest[i] != '\\' || ++i == rest.size()) {
            value += rest[i];
            continue;
        }
        switch (rest[i]) {
        case 'n': value += '\n'; break;
        case 't': value += '\t'; break;
        case 'r': value += '\r'; break;
        case 'b': value += '\b'; break;
        case 'f': value += '\f'; break;
        case 'u': value += '?'; i += 4; break;
        default: value += rest[i]; break;
        }
    }
    return std::nullopt;
}

std::optional<std::string> JsonWithField(std::string_view line, std::string_view key, std::string_view text)
{
    if (line.size() < 2 || !line.starts_with('{') || !line.ends_with('}'))
        return std::nullopt;
    std::string out(line.substr(0, line.size() - 1));
    if (line.size() > 2)
        out += ',';
    out += JsonString(key);
    out += ':';
    out += JsonString(text);
    out += '}';
    return out;
}
