#pragma once
// A string a device controls (its serial number, its physical path), made fit to print on a
// terminal or into a text stream: data, never terminal control or a line of its own.

#include <string>
#include <string_view>

// Longer than any serial or physical path a real device gives, short enough for a table's column.
inline constexpr std::size_t MAX_DEVICE_TEXT_CHARACTERS = 64;

// `text` with control characters, backslashes and bytes that are not UTF-8 shown as \xNN escapes
// (a NUL too: it ends nothing), and cut after MAX_DEVICE_TEXT_CHARACTERS characters, "..." telling
// of the cut; "?" for an empty text, which the system did not tell.
std::string DeviceText(std::string_view text);
