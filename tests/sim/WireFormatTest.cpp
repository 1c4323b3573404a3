/*
 * Checks ParseReport alone, without a model: it either returns the command with its unpacked data
 * or a reason for the refusal. Every rejected report is broken in one way, and the exact message
 * shows which check caught it.
 */
#include "WireFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace {
// A report's data as the device receives it: header without the report ID byte.
Bytes Report(std::initializer_list<std::uint8_t> afterHeader)
{
    // The header takes 7 of the 64 bytes, so at most 57 may follow; the copy does not check this.
    Bytes report(64, 0x00);
    const std::uint8_t header[] = {0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51};
    std::copy(std::begin(header), std::end(header), report.begin());
    std::copy(afterHeader.begin(), afterHeader.end(), report.begin() + sizeof header);
    return report;
}
}  // namespace

TEST(ParseReport, AcceptsCommandsAndUnpacksData)
{
    const auto query = sim::ParseReport(Report({0x05, 0xF7}));
    ASSERT_TRUE(query.ok) << query.error;
    EXPECT_EQ(query.message.command, 0x05);
    // Seven header bytes, the command and the terminator; the zeros after it do not count.
    EXPECT_EQ(query.message.length, 9u);
    EXPECT_TRUE(query.message.data.empty());

    const auto data = sim::ParseReport(Report({0x03, 0x60, 0x00, 0x43, 0x44, 0xF7}));
    ASSERT_TRUE(data.ok) << data.error;
    // Flag byte 0x60 has bits 6 and 5 set, so the first two bytes get their top bits back: 0x00
    // becomes 0x80 and 0x43 becomes 0xC3, while 0x44 stays.
    EXPECT_EQ(data.message.data, (Bytes{0x80, 0xC3, 0x44}));
}

struct RejectCase {
    const char* name;
    Bytes report;
    const char* error;
    friend void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }
};

class ParseReportRejects : public ::testing::TestWithParam<RejectCase> {};

TEST_P(ParseReportRejects, WithItsReason)
{
    const auto result = sim::ParseReport(GetParam().report);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, GetParam().error);
}

// Each group of up to seven raw bytes costs one flag byte, so 7 raw bytes pack to 8 and 8 pack to
// 10: a length of 9 cannot occur, nor can 1. In FlagBitForMissingByte, 0x60 also flags a second
// byte although only one follows.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseReportRejects,
    ::testing::Values(
        RejectCase{"NoStartByte", Bytes(64, 0x00), "no start byte"},
        RejectCase{"WrongHeader", [] { auto r = Report({0x05, 0xF7}); r[3] = 0x7E; return r; }(), "wrong header"},
        RejectCase{"NoTerminator", [] { auto r = Report({0x05}); r.resize(20); return r; }(), "missing terminator"},
        RejectCase{"HighByteInside", Report({0x03, 0x00, 0x81, 0xF7}), "byte with bit 7 set inside the message"},
        RejectCase{"PackedLengthNine",
                   Report({0x03, 0x00, 1, 2, 3, 4, 5, 6, 7, 0x00, 0xF7}),
                   "packed length 9 is not the packing of any raw length"},
        RejectCase{"LoneFlagByte", Report({0x03, 0x00, 0xF7}), "packed length 1 is not the packing of any raw length"},
        RejectCase{"FlagBitForMissingByte", Report({0x03, 0x60, 0x01, 0xF7}),
                   "flag bits set for bytes the last group lacks"},
        RejectCase{"PayloadOnQuery", Report({0x05, 0x00, 0x00, 0xF7}), "payload on a command that takes none"},
        RejectCase{"EmptyData", Report({0x03, 0xF7}), "data message without payload"},
        RejectCase{"UnknownCommand", Report({0x01, 0xF7}), "unknown command 1"},
        RejectCase{"TooShort", Bytes{0xF0, 0x00}, "report too short for a message"}),
    [](const auto& info) { return info.param.name; });
