#pragma once
// One JSON object per line, for scripts: fields in the order they are added.

#include <optional>
#include <string>
#include <string_view>

class JsonLine {
public:
    JsonLine& Add(std::string_view key, std::string_view text);
    JsonLine& Add(std::string_view key, const char* text) { return Add(key, std::string_view(text)); }
    JsonLine& Add(std::string_view key, long long number);
    JsonLine& Add(std::string_view key, int number) { return Add(key, static_cast<long long>(number)); }
    JsonLine& Add(std::string_view key, bool value);
    // The object, closed, with its newline.
    std::string Text() const;

private:
    void Key(std::string_view key);

    std::string m_text = "{";
};

// `text` as a JSON string, quotes included: control characters, quotes and backslashes escaped,
// and any byte that is not part of valid UTF-8 as U+FFFD, so that every line parses.
std::string JsonString(std::string_view text);

// The value of `key` in a flat object line as JsonLine writes it: a string unescaped (a \u escape
// as '?'), a number or Boolean as its text; nothing when the line has no such field.
std::optional<std::string> JsonField(std::string_view line, std::string_view key);

// `line`, one object, with `key` and its string value added at its end; nothing when `line` is
// not one object.
std::optional<std::string> JsonWithField(std::string_view line, std::string_view key, std::string_view text);
