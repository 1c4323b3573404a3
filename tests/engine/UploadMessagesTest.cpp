/*
 * Checks the byte-level helpers of the upload on plain buffers, with no device or clock. On the
 * way out, raw image bytes are packed in place by Pack7Bit and then framed by BuildUploadMessage,
 * which the tests compare with literal messages or read back with the simulator's own parser. On
 * the way in, IsUploadReply decides whether a buffer is a reply, and only then does ReplyStatus
 * have a meaning. Canary and fill bytes show that nothing beyond the result is written.
 */
#include "UploadMessages.h"
#include "WireFormat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <ostream>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAreArray;

namespace {

constexpr std::uint8_t kCanary = 0xA5;

// Packs `raw` in a buffer with canaries behind the packed form, and checks they survive.
Bytes Packed(const Bytes& raw)
{
    // One flag byte for each group of up to seven raw bytes, rounded up: 9 raw bytes make 9 + 2 =
    // 11, and a full chunk of 24 makes 24 + 4 = 28.
    const std::size_t packedSize = raw.size() + (raw.size() + 6) / 7;
    Bytes buffer(packedSize + 16, kCanary);
    std::copy(raw.begin(), raw.end(), buffer.begin());
    // The packed form replaces the raw bytes in the same buffer and is longer than they are, so a
    // caller must provide room for the packed size.
    const std::int32_t n = Pack7Bit(buffer.data(), static_cast<std::int32_t>(raw.size()));
    EXPECT_EQ(static_cast<std::size_t>(n), packedSize);
    EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(packedSize), buffer.end(),
                            [](std::uint8_t b) { return b == kCanary; }))
        << "bytes past the packed form were touched";
    buffer.resize(packedSize);
    return buffer;
}

// Builds the data message for `raw` image bytes, as the upload does: pack the chunk, then frame it.
Bytes DataMessage(const Bytes& raw)
{
    std::array<std::uint8_t, PACKED_CHUNK_BYTES> chunk{};
    std::copy(raw.begin(), raw.end(), chunk.begin());
    const std::int32_t packed = Pack7Bit(chunk.data(), static_cast<std::int32_t>(raw.size()));
    std::array<std::uint8_t, UPLOAD_REPORT_BYTES> report{};
    const std::uint8_t length = BuildUploadMessage(report.data(), CMD_DATA, chunk.data(), packed);
    return Bytes(report.begin(), report.begin() + length);
}

}  // namespace

struct PackCase {
    const char* name;
    Bytes raw;
    Bytes packed;
    // GoogleTest prints a parameter through this function, so a failure shows the case's name
    // instead of its bytes.
    friend void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }
};

class Pack7BitCases : public ::testing::TestWithParam<PackCase> {};

TEST_P(Pack7BitCases, PacksAsTheWireFormatSays)
{
    EXPECT_THAT(Packed(GetParam().raw), ElementsAreArray(GetParam().packed));
}

// In WorkedExample the first seven bytes have the top bits 1, 0, 1, 0, 0, 1, 0. Placed in bits 6
// down to 0 they give the flag byte 0x52, and the seven bytes follow with their top bits cleared.
// The second group is only 0xC3 and 0x44, and its flag byte is 0x40: a short group also fills its
// flags from bit 6. The case names become part of the test names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Table, Pack7BitCases,
    ::testing::Values(
        PackCase{"WorkedExample",
                 {0x81, 0x02, 0xFF, 0x00, 0x7F, 0x80, 0x10, 0xC3, 0x44},
                 {0x52, 0x01, 0x02, 0x7F, 0x00, 0x7F, 0x00, 0x10, 0x40, 0x43, 0x44}},
        PackCase{"Nothing", {}, {}},
        PackCase{"SevenFF", Bytes(7, 0xFF), Bytes(8, 0x7F)},
        PackCase{"Single80", {0x80}, {0x40, 0x00}},
        PackCase{"EightBytesSecondFlagOnlyBit6",
                 Bytes(8, 0xFF),
                 {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x40, 0x7F}},
        PackCase{"LowBytesUnchanged",
                 {0x01, 0x02, 0x03, 0x7F, 0x00, 0x40, 0x20, 0x11},
                 {0x00, 0x01, 0x02, 0x03, 0x7F, 0x00, 0x40, 0x20, 0x00, 0x11}}),
    [](const auto& info) { return info.param.name; });

TEST(Pack7Bit, RoundTripsEveryLengthItCanHold)
{
    // The fixed seed gives the same bytes in each run, so a failing length can be reproduced.
    std::mt19937 random(20261218);
    for (std::int32_t n = 0; n <= PACK7_MAX_RAW_BYTES; ++n) {
        Bytes raw(static_cast<std::size_t>(n));
        std::generate(raw.begin(), raw.end(), [&] { return static_cast<std::uint8_t>(random()); });
        const Bytes packed = Packed(raw);
        ASSERT_TRUE(std::all_of(packed.begin(), packed.end(), [](std::uint8_t b) { return b < 0x80; })) << n;
        Bytes unpacked;
        std::string error;
        ASSERT_TRUE(sim::Unpack7Bit(packed, unpacked, error)) << n << ": " << error;
        ASSERT_EQ(unpacked, raw) << n;
    }
}

TEST(Pack7Bit, RefusesCountsOutsideItsWorkAreaAndTouchesNothing)
{
    // Just below, just above and far above the accepted range. The result 0 is also what an empty
    // input gives, so it does not by itself tell a refusal.
    for (const std::int32_t count : {-1, PACK7_MAX_RAW_BYTES + 1, 100000}) {
        Bytes buffer(PACK7_MAX_RAW_BYTES + 200, 0xC3);
        const Bytes before = buffer;
        EXPECT_EQ(Pack7Bit(buffer.data(), count), 0) << count;
        EXPECT_EQ(buffer, before) << count;
    }
}

TEST(AppendBytes, UsesTheLowEightBitsOfTheCountAndWrapsTheLength)
{
    std::array<std::uint8_t, 8> message{};
    const std::uint8_t source[] = {1, 2, 3};
    std::uint8_t length = 2;
    // 0x103 has the low byte 3, so three bytes are copied and the length goes from 2 to 5.
    AppendBytes(message.data(), length, source, 0x100 + 3);
    EXPECT_EQ(length, 5);
    EXPECT_THAT(message, ElementsAreArray({0, 0, 1, 2, 3, 0, 0, 0}));

    std::array<std::uint8_t, 260> wide{};
    // 254 + 3 = 257, which an 8-bit length holds as 1. The third byte still lands at index 256, so
    // only the stored length wraps and the array must reach that far.
    length = 254;
    AppendBytes(wide.data(), length, source, 3);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(wide[256], 3);
}

TEST(BuildUploadMessage, CommandsWithoutPayloadAreTenBytes)
{
    for (const std::uint8_t command : {CMD_BEGIN, CMD_DATA_END, CMD_QUERY_STATUS, CMD_FINISH}) {
        std::array<std::uint8_t, UPLOAD_REPORT_BYTES> report;
        report.fill(0xEE);
        EXPECT_EQ(BuildUploadMessage(report.data(), command, nullptr, 0), 10);
        // Nine bytes stand before any payload: the report ID, 0xF0, six fixed bytes and the
        // command. The terminator makes ten.
        EXPECT_THAT(Bytes(report.begin(), report.begin() + 10),
                    ElementsAreArray(Bytes{0x00, 0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51, command, 0xF7}));
        EXPECT_TRUE(std::all_of(report.begin() + 10, report.end(), [](std::uint8_t b) { return b == 0xEE; }))
            << "bytes after the terminator are left as they were";
    }
}

TEST(BuildUploadMessage, FirstDataMessageCarriesImageBytes0To23)
{
    const Bytes image0to23 = {0x00, 0x00, 0x9C, 0x00, 0x00, 0x00, 0x0A, 0xF0, 0x80, 0x00, 0x00, 0x06,
                              0x0A, 0xF0, 0x80, 0x00, 0x00, 0x95, 0x0B, 0xF0, 0x80, 0x00, 0x00, 0x95};
    EXPECT_THAT(DataMessage(image0to23),
                ElementsAreArray({0x00, 0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51, 0x03, 0x10, 0x00, 0x00, 0x1C,
                                  0x00, 0x00, 0x00, 0x0A, 0x61, 0x70, 0x00, 0x00, 0x00, 0x06, 0x0A, 0x70, 0x4B,
                                  0x00, 0x00, 0x00, 0x15, 0x0B, 0x70, 0x00, 0x10, 0x00, 0x00, 0x15, 0xF7}));
}

TEST(BuildUploadMessage, LastDataMessageCarriesTheFinalNineBytes)
{
    const Bytes lastChunk = {0xA0, 0x00, 0x00, 0xA0, 0x00, 0x00, 0xA0, 0x00, 0x00};
    EXPECT_THAT(DataMessage(lastChunk),
                ElementsAreArray({0x00, 0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51, 0x03, 0x49, 0x20, 0x00, 0x00,
                                  0x20, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0xF7}));
}

TEST(BuildUploadMessage, BootAndMainChunksReachTheDeviceIntact)
{
    const Bytes lastBoot = {0x80, 0x01, 0x01, 0x04, 0x91, 0x0F, 0x00, 0x00, 0x00,
                            0x04, 0xD2, 0x93, 0x05, 0x0F, 0xDD, 0x01, 0x00, 0x01};
    const Bytes firstMain = {0x00, 0x13, 0x1C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0xF0, 0x80,
                             0x00, 0x00, 0xF0, 0x0A, 0xF0, 0x80, 0x04, 0x78, 0x33, 0x0B, 0xF0, 0x80};
    // The lengths are nine bytes in front, the packed chunk and the terminator: 18 raw bytes give
    // 9 + 21 + 1 = 31, and 24 give 9 + 28 + 1 = 38.
    for (const auto& [raw, length] : {std::pair{lastBoot, 31u}, std::pair{firstMain, 38u}}) {
        const Bytes message = DataMessage(raw);
        ASSERT_EQ(message.size(), length);
        // The parser expects the report as the device gets it, without the leading report ID.
        const auto parsed = sim::ParseReport(std::span(message).subspan(1));
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.message.command, CMD_DATA);
        EXPECT_EQ(parsed.message.data, raw);
    }
}

struct ReplyCase {
    const char* name;
    Bytes reply;
    bool isReply;
    std::int32_t status;
    friend void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }
};

class ReplyCases : public ::testing::TestWithParam<ReplyCase> {};

// Bytes 0 to 6 must match, the report ID included, while byte 7 may hold anything. The status is
// read from bytes 9 to 11, highest first: 0x03 in byte 9 gives 3 × 65536 = 196608, in byte 10 it
// gives 768, and in byte 11 it gives 3.
TEST_P(ReplyCases, RecognisedByTheFirstSevenBytes)
{
    Bytes buffer = GetParam().reply;
    // Pads the listed bytes with zeros to the length of a read, which turns the empty list of the
    // Zeros case into an all-zero buffer.
    buffer.resize(REPLY_READ_BYTES);
    EXPECT_EQ(IsUploadReply(buffer.data()), GetParam().isReply);
    if (GetParam().isReply) {
        EXPECT_EQ(ReplyStatus(buffer.data()), GetParam().status);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplyCases,
    ::testing::Values(
        ReplyCase{"FlashDone", {0x00, 0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51, 0x00, 0x00, 0x00, 0x03}, true, 3},
        ReplyCase{"Byte7Zero", {0x00, 0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x00, 0x00, 0x00, 0x00, 0x03}, true, 3},
        ReplyCase{"Byte7Any", {0x00, 0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0xC4, 0x00, 0x00, 0x00, 0x03}, true, 3},
        ReplyCase{"StatusHighByte", {0x00, 0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51, 0x00, 0x03, 0x00, 0x00}, true,
                  196608},
        ReplyCase{"StatusMiddleByte", {0x00, 0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51, 0x00, 0x00, 0x03, 0x00},
                  true, 768},
        ReplyCase{"Zeros", {}, false, 0},
        ReplyCase{"Byte2Wrong", {0x00, 0xF0, 0x01, 0x20, 0x1F, 0x7F, 0x55, 0x51, 0x00, 0x00, 0x00, 0x03}, false, 0},
        ReplyCase{"Byte6Wrong", {0x00, 0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x56, 0x51, 0x00, 0x00, 0x00, 0x03}, false, 0},
        ReplyCase{"ReportIdNotZero", {0x01, 0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51, 0x00, 0x00, 0x00, 0x03},
                  false, 0}),
    [](const auto& info) { return info.param.name; });
