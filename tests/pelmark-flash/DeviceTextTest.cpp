/*
 * Runs raw device strings through DeviceText and compares what is shown: letters stay, UTF-8 ones
 * included, control and invalid bytes turn into hex escapes, and long text is cut.
 */
#include "DeviceText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DeviceText, ShowsWhatCouldControlATerminalOrBreakALineAsEscapes)
{
    using namespace std::string_literals;
    // The backslash is escaped too, so a device that spells out \x1b in plain letters is shown as
    // \x5cx1b and cannot pass for a real escape byte.
    const struct {
        const char* name;
        // A std::string keeps the tail behind a NUL.
        std::string text;
        std::string shown;
    } cases[] = {
        {"Plain", "PM123456", "PM123456"},
        {"Unknown", "", "?"},
        {"Utf8Kept", "Ger\xc3\xa4t", "Ger\xc3\xa4t"},
        {"ClipboardEscape", "\x1b]52;c;aGk=\x07", "\\x1b]52;c;aGk=\\x07"},
        {"ClearScreen", "\x1b[2J", "\\x1b[2J"},
        {"Newline", "Evil\nHID_UNIQ=PM999999", "Evil\\x0aHID_UNIQ=PM999999"},
        {"NulEndsNothing", "PM1\0tail"s, "PM1\\x00tail"},
        {"Backslash", "a\\x1b", "a\\x5cx1b"},
        {"Delete", "a\x7f", "a\\x7f"},
        {"C1Control", "a\xc2\x9b" "2J", "a\\xc2\\x9b2J"},
        {"InvalidUtf8", "a\xff\xc3", "a\\xff\\xc3"},
        {"Overlong", "\xc0\xaf", "\\xc0\\xaf"},
        {"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"Long", std::string(MAX_DEVICE_TEXT_CHARACTERS + 1, 'x'), std::string(MAX_DEVICE_TEXT_CHARACTERS, 'x') + "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeviceText(c.text), c.shown);
    }
}

}  // namespace
