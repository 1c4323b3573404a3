/*
 * Feeds raw HID report descriptors to win32::ParseReportDescriptor and checks the report lengths
 * it gives, or that it refuses. One parameterised test runs over a table of named cases; Join,
 * Repeat and EveryReportId build the descriptors too long to write out, and Layout builds the
 * expected answers. Expected lengths count the longest report of each direction in whole bytes
 * plus one for the report ID, and are 0 for a direction without reports.
 */
#include "ReportDescriptor.h"

#include "Descriptors.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using descriptors::Bytes;

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// Used both for sums that pass a limit and for nesting deep enough to trouble a parser that
// recursed into each collection.
Bytes Repeat(const Bytes& part, std::size_t times)
{
    Bytes repeated;
    for (std::size_t i = 0; i < times; ++i)
        repeated.insert(repeated.end(), part.begin(), part.end());
    return repeated;
}

// 255 reports, IDs 1 to 255, of one input byte each.
Bytes EveryReportId()
{
    // Size 8 and count 1 are global items: set once, they hold for every report that follows.
    Bytes d = {0x75, 0x08, 0x95, 0x01};
    // The counter is wider than a byte because a std::uint8_t is never above 255, so the loop
    // would not end.
    for (unsigned id = 1; id <= 255; ++id)
        d.insert(d.end(), {0x85, static_cast<std::uint8_t>(id), 0x81, 0x02});
    return d;
}

struct DescriptorCase {
    const char* name;
    Bytes descriptor;
    std::optional<win32::ReportLayout> expected;  // nothing: the parser refuses it
    friend void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }
};

win32::ReportLayout Layout(std::uint16_t input, std::uint16_t output, bool numbered = false)
{
    win32::ReportLayout layout;
    layout.inputBytes = input;
    layout.outputBytes = output;
    layout.numbered = numbered;
    return layout;
}

class ParseReportDescriptor : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(ParseReportDescriptor, GivesWindowsLengthsOrRefuses)
{
    const auto layout = win32::ParseReportDescriptor(GetParam().descriptor);
    const auto& expected = GetParam().expected;
    // Must be an ASSERT: when the two disagree, going on would read an empty optional.
    ASSERT_EQ(layout.has_value(), expected.has_value());
    if (!expected)
        return;
    EXPECT_EQ(layout->inputBytes, expected->inputBytes);
    EXPECT_EQ(layout->outputBytes, expected->outputBytes);
    EXPECT_EQ(layout->numbered, expected->numbered);
}

// The count is little-endian, 0xFF 0x0F for 0x0FFF: 4095 fields of 8 bits, plus the ID byte, make
// 4096 for input and output alike.
const Bytes kInputBytes4096 = {0x75, 0x08, 0x96, 0xFF, 0x0F, 0x81, 0x02, 0x91, 0x02};

// Lengths must fit 16 bits: 0xFFFE data bytes plus the ID give 65535, one more is refused, and so
// are two items of 32768 in one report. Nine 1-bit fields round up to 2 bytes, so 3 with the ID.
// In the push case count 4 is saved, replaced by 16 and restored, giving 5. The largest size and
// count multiply to almost 2^64, so 32-bit arithmetic would wrap to a small number. Collections
// nested 10000 deep pass because each one ends.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseReportDescriptor,
    ::testing::Values(
        DescriptorCase{"Keyboard", descriptors::kKeyboard, Layout(9, 2)},
        DescriptorCase{"NumberedReportsCountTheLongest", descriptors::kNumbered, Layout(5, 8, true)},
        DescriptorCase{"Pelmark64ByteReportsGive65", descriptors::kPelmark, Layout(65, 65)},
        DescriptorCase{"Reports4096Bytes", kInputBytes4096, Layout(4096, 4096)},
        DescriptorCase{"Empty", {}, Layout(0, 0)},
        DescriptorCase{"BitsRoundUpToBytes", {0x75, 0x01, 0x95, 0x09, 0x81, 0x02}, Layout(3, 0)},
        DescriptorCase{"LongItemSkipped", Join({{0xFE, 0x02, 0x10, 0xAA, 0xBB}, descriptors::kPelmark}), Layout(65, 65)},
        DescriptorCase{"PushAndPopRestore", {0x75, 0x08, 0x95, 0x04, 0xA4, 0x95, 0x10, 0xB4, 0x81, 0x02}, Layout(5, 0)},
        DescriptorCase{"EveryReportId", EveryReportId(), Layout(2, 0, true)},
        DescriptorCase{"DeepButBalancedNesting",
                       Join({Repeat({0xA1, 0x01}, 10000), descriptors::kPelmark, Repeat({0xC0}, 10000)}), Layout(65, 65)},
        DescriptorCase{"LongestThatFits", {0x75, 0x08, 0x96, 0xFE, 0xFF, 0x81, 0x02}, Layout(65535, 0)},
        DescriptorCase{"OneByteTooLong", {0x75, 0x08, 0x96, 0xFF, 0xFF, 0x81, 0x02}, std::nullopt},
        DescriptorCase{"TooLongOnlyInSum", Repeat({0x75, 0x08, 0x96, 0x00, 0x80, 0x81, 0x02}, 2), std::nullopt},
        DescriptorCase{"CountInTheBillions", {0x75, 0x08, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02}, std::nullopt},
        DescriptorCase{"SizeAndCountAtTheirLargest",
                       {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02}, std::nullopt},
        DescriptorCase{"ManyItemsOverflowingTogether", Repeat({0x75, 0x08, 0x96, 0xFF, 0x0F, 0x81, 0x02}, 100000),
                       std::nullopt},
        DescriptorCase{"TruncatedShortItem", {0x75, 0x08, 0x95}, std::nullopt},
        DescriptorCase{"TruncatedFourByteItem", {0x97, 0x01, 0x02}, std::nullopt},
        DescriptorCase{"TruncatedLongItemHeader", {0xFE, 0x05}, std::nullopt},
        DescriptorCase{"TruncatedLongItemData", {0xFE, 0x05, 0x10, 0xAA}, std::nullopt},
        DescriptorCase{"ReportIdZero", {0x85, 0x00, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02}, std::nullopt},
        DescriptorCase{"ReportIdAbove255", {0x86, 0x00, 0x01, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02}, std::nullopt},
        DescriptorCase{"MixedNumberedAndUnnumbered", {0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0x85, 0x01, 0x81, 0x02},
                       std::nullopt},
        DescriptorCase{"EndlessNesting", Repeat({0xA1, 0x01}, 100000), std::nullopt},
        DescriptorCase{"EndWithoutCollection", {0xC0}, std::nullopt},
        DescriptorCase{"PushBeyondTheStack", Repeat({0xA4}, 33), std::nullopt},
        DescriptorCase{"PopWithoutPush", {0xB4}, std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
