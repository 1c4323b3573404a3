#include "PelmarkModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

namespace {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

constexpr std::uint8_t kBegin = 0x00, kData = 0x03, kDataEnd = 0x04, kQuery = 0x05, kFinish = 0x06;

// One output report's data as the device receives it (no report ID byte), 64 bytes.
Bytes Report(std::uint8_t command, const Bytes& payload = {})
{
    // Eight bytes go before the payload and one after, so a payload may have at most 55 bytes; the
    // resize would cut off the terminator of a longer one.
    Bytes report = {0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51, command};
    report.insert(report.end(), payload.begin(), payload.end());
    report.push_back(0xF7);
    report.resize(64);
    return report;
}

// The packed form of raw bytes that are all below 0x80: a zero flag byte before each seven.
Bytes PackedLow(const Bytes& raw)
{
    // Nine raw bytes become 11: a flag byte, seven bytes, a flag byte, two bytes. A raw byte of
    // 0x80 or more would need its flag bit set, which this never does.
    Bytes packed;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (i % 7 == 0)
            packed.push_back(0x00);
        packed.push_back(raw.at(i));
    }
    return packed;
}

// A small image: word 0 says N = 1, so the boot section is three words (9 bytes); the main
// section follows. The last data message carries a byte with its top bit set.
const Bytes kBoot = {0x00, 0x00, 0x01, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23};
const Bytes kMainRaw = {0x81, 0x02, 0xFF, 0x00, 0x7F, 0x80, 0x10, 0xC3, 0x44};
// Bit 6 of a flag byte stands for the first byte of its group, bit 5 for the second and so on. In
// the first group 0x81, 0xFF and 0x80 have their top bits set, giving 0x40 + 0x10 + 0x02 = 0x52;
// in the second only 0xC3 does, giving 0x40.
const Bytes kMainPacked = {0x52, 0x01, 0x02, 0x7F, 0x00, 0x7F, 0x00, 0x10, 0x40, 0x43, 0x44};

Bytes Image()
{
    Bytes image = kBoot;
    image.insert(image.end(), kMainRaw.begin(), kMainRaw.end());
    return image;
}

// Four reports, so whatever a test adds is report 5. Boot and main section go in separate data
// messages because the model rejects one that crosses the boundary.
std::vector<Bytes> UploadUntilDataEnd()
{
    return {Report(kBegin), Report(kData, PackedLow(kBoot)), Report(kData, kMainPacked), Report(kDataEnd)};
}

// Feeds reports 10 ms apart; returns the replies.
std::vector<Bytes> Feed(sim::PelmarkModel& model, const std::vector<Bytes>& reports)
{
    // The time comes from the log's length: report 1 is at 10 ms and report 7 at 70 ms. A second
    // call on the same model therefore carries on where the first ended.
    std::vector<Bytes> replies;
    for (const Bytes& report : reports)
        if (auto reply = model.Take(milliseconds(10) * (model.Log().size() + 1), report))
            replies.push_back(*reply);
    return replies;
}

// Joins bytes 8 to 10, highest first: 00 00 03 gives 3. A reply too short for them throws from
// at().
std::uint32_t Status(const Bytes& reply)
{
    return std::uint32_t{reply.at(8)} << 16 | std::uint32_t{reply.at(9)} << 8 | reply.at(10);
}

TEST(PelmarkModel, RebuildsTheImageAndAnswersAsTheFlashIsWritten)
{
    sim::DeviceScript script;
    script.flashAfterQueries = 2;
    sim::PelmarkModel model(script);
    auto reports = UploadUntilDataEnd();
    reports.insert(reports.end(), {Report(kQuery), Report(kQuery), Report(kFinish)});
    const auto replies = Feed(model, reports);

    // The message after << is evaluated only on failure, so Errors()[0] is not touched while the
    // list is empty.
    EXPECT_TRUE(model.Errors().empty()) << model.Errors()[0];
    EXPECT_EQ(model.Image(), Image());
    EXPECT_TRUE(model.Matches(Image()));
    EXPECT_TRUE(model.Complete(Image().size()));
    EXPECT_TRUE(model.Finished());
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(Status(replies[0]), sim::kStatusWriting);
    // With flashAfterQueries at 2 the second query is the first to report the flash as written.
    // The reply repeats the query's command byte, then holds the status, the terminator and zeros
    // up to 64 bytes.
    EXPECT_EQ(replies[1], (Bytes{0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51, 0x05, 0x00, 0x00, 0x03, 0xF7, 0x00, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0x00}));
    // One begin, two data messages, the data end, two queries and the finish.
    ASSERT_EQ(model.Log().size(), 7u);
    EXPECT_EQ(model.Log()[6].time, milliseconds(70));
    EXPECT_EQ(model.Log()[6].command, kFinish);
    EXPECT_EQ(model.Log()[1].data, Report(kData, PackedLow(kBoot)));
}

// Long reports fill the record's byte budget early (here with begin messages); the device still
// checks and counts every report after that, and rebuilds the image from them, keeping only their
// bytes out of the record.
TEST(PelmarkModel, KeepsCheckingReportsPastTheRecordsByteBudget)
{
    constexpr std::size_t kLong = 4096;
    sim::DeviceScript script;
    script.outputReportBytes = script.inputReportBytes = kLong + 1;
    sim::PelmarkModel model(script);
    const auto padded = [](Bytes report) {
        report.resize(kLong);
        return report;
    };
    const std::size_t filler = sim::kRecordedBytesBudget / kLong;
    std::vector<Bytes> reports = {padded(Report(kBegin))};
    for (std::size_t i = 0; i < filler; ++i)
        reports.push_back(padded(Report(kBegin)));
    reports.insert(reports.end(), {padded(Report(kData, PackedLow(kBoot))), padded(Report(kData, kMainPacked)),
                                   padded(Report(kDataEnd)), padded(Report(kDataEnd))});
    Feed(model, reports);

    ASSERT_EQ(model.Log().size(), reports.size());
    EXPECT_EQ(model.Log()[filler - 1].data, reports[filler - 1]) << "within the budget: the bytes";
    EXPECT_TRUE(model.Log().back().data.empty()) << "past it: none";
    EXPECT_EQ(model.Log().back().length, kLong);
    EXPECT_EQ(model.Log().back().command, kDataEnd);
    EXPECT_EQ(model.Image(), Image());
    ASSERT_EQ(model.Errors().size(), 1u);
    EXPECT_EQ(model.Errors()[0], "report " + std::to_string(reports.size()) + ": second data end");
}

// The second begin must drop both the earlier image and the earlier data end: otherwise the image
// would hold more than the boot section, or the upload would count as complete.
TEST(PelmarkModel, ABeginStartsAFreshUpload)
{
    sim::PelmarkModel model({});
    auto reports = UploadUntilDataEnd();
    reports.push_back(Report(kBegin));
    reports.push_back(Report(kData, PackedLow(kBoot)));
    Feed(model, reports);
    EXPECT_EQ(model.Image(), kBoot);
    EXPECT_FALSE(model.Complete(kBoot.size())) << "no data end yet";
}

struct OrderCase {
    const char* name;
    std::vector<Bytes> reports;
    const char* error;  // the one rejection
    // gtest finds this by argument-dependent lookup and prints the name in place of the report
    // bytes.
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

// Takes the list by value, so it can append and return it without touching the caller's.
std::vector<Bytes> Then(std::vector<Bytes> reports, std::initializer_list<Bytes> more)
{
    reports.insert(reports.end(), more);
    return reports;
}

class PelmarkModelRejects : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PelmarkModelRejects, AndTheUploadIsNotComplete)
{
    sim::PelmarkModel model({});
    Feed(model, GetParam().reports);
    ASSERT_EQ(model.Errors().size(), 1u);
    EXPECT_EQ(model.Errors()[0], GetParam().error);
    // Asks with the model's own image size, so a wrong size cannot be the reason for the false.
    // Some cases do reach a data end; the error alone must keep them incomplete.
    EXPECT_FALSE(model.Complete(model.Image().size()));
}

// Reports are counted from 1. In AnythingAfterFinish the upload is 1 to 4, the query 5, the finish
// 6 and the rejected query 7; one query is enough because flashAfterQueries is 1 by default. The
// 27 raw bytes of ChunkTooLong are nine whole words, so only the length can be at fault. The 12
// bytes of the boundary case exceed a 9-byte boot section.
INSTANTIATE_TEST_SUITE_P(
    Table, PelmarkModelRejects,
    ::testing::Values(
        OrderCase{"CommandBeforeBegin", {Report(kQuery)}, "report 1: command 5 before any begin"},
        OrderCase{"QueryBeforeDataEnd", {Report(kBegin), Report(kQuery), Report(kDataEnd)},
                  "report 2: status query before the data end"},
        OrderCase{"DataAfterDataEnd", Then(UploadUntilDataEnd(), {Report(kData, PackedLow({1, 2, 3}))}),
                  "report 5: data after the data end"},
        OrderCase{"SecondDataEnd", Then(UploadUntilDataEnd(), {Report(kDataEnd)}), "report 5: second data end"},
        OrderCase{"FinishBeforeTheFlashIsWritten", Then(UploadUntilDataEnd(), {Report(kFinish)}),
                  "report 5: finish before the flash was written"},
        OrderCase{"AnythingAfterFinish", Then(UploadUntilDataEnd(), {Report(kQuery), Report(kFinish), Report(kQuery)}),
                  "report 7: command 5 after the finish"},
        OrderCase{"PartWord", {Report(kBegin), Report(kData, PackedLow({0, 0, 1, 2}))},
                  "report 2: 4 raw bytes: not whole 24-bit words"},
        OrderCase{"ChunkTooLong", {Report(kBegin), Report(kData, PackedLow(Bytes(27, 0x01)))},
                  "report 2: 27 raw bytes in one data message"},
        OrderCase{"DataRunsPastTheBootSection", {Report(kBegin), Report(kData, PackedLow({0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3}))},
                  "report 2: data message runs past the end of the boot section"},
        OrderCase{"MalformedMessage", {Report(kBegin), [] { auto r = Report(kDataEnd); r[2] = 0x21; return r; }()},
                  "report 2: wrong header"},
        OrderCase{"ReportOfTheWrongLength", {Report(kBegin), [] { auto r = Report(kDataEnd); r.push_back(0); return r; }()},
                  "report 2: report of 65 bytes; the device's reports have 64"},
        OrderCase{"UnknownCommand", {Report(kBegin), Report(0x01)}, "report 2: unknown command 1"}),
    [](const auto& info) { return info.param.name; });

struct ReplyCase {
    const char* name;
    std::function<void(sim::DeviceScript&)> script;
    milliseconds queryEvery;
    // A query without a reply adds no entry, so a silent device gives an empty list.
    std::vector<std::uint32_t> statuses;  // of the replies to five queries
    std::function<void(const Bytes&)> alsoCheck = nullptr;
    friend void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }
};

class PelmarkModelReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(PelmarkModelReplies, AsScripted)
{
    sim::DeviceScript script;
    GetParam().script(script);
    sim::PelmarkModel model(script);
    Feed(model, UploadUntilDataEnd());
    // The time Feed() gave the fourth report, the data end.
    const milliseconds dataEnd(40);
    std::vector<std::uint32_t> statuses;
    for (int i = 1; i <= 5; ++i) {
        const auto reply = model.Take(dataEnd + GetParam().queryEvery * i, Report(kQuery));
        if (!reply)
            continue;
        // inputReportBytes counts the report ID, which the reply leaves out: 65 gives 64 bytes.
        // With 12 the reply ends at index 10, the last status byte, and only the terminator is
        // lost.
        EXPECT_EQ(reply->size(), script.inputReportBytes - 1u);
        statuses.push_back(Status(*reply));
        if (GetParam().alsoCheck)
            GetParam().alsoCheck(*reply);
    }
    EXPECT_EQ(statuses, GetParam().statuses);
}

constexpr std::uint32_t W = sim::kStatusWriting;
constexpr std::uint32_t D = sim::kStatusFlashDone;

// Once done, the status stays done for later queries. For FlashAfterTime the queries come at 540,
// 1040 and 1540 ms, so with 1200 ms the third is the first to see it. The wrong status 0x030000 is
// the done status with its three bytes reversed.
INSTANTIATE_TEST_SUITE_P(
    Table, PelmarkModelReplies,
    ::testing::Values(
        ReplyCase{"FlashAfterOneQuery", [](auto&) {}, milliseconds(500), {D, D, D, D, D}},
        ReplyCase{"FlashAfterThreeQueries", [](auto& s) { s.flashAfterQueries = 3; }, milliseconds(500), {W, W, D, D, D}},
        ReplyCase{"FlashAfterTime", [](auto& s) { s.flashAfterTime = milliseconds(1200); }, milliseconds(500),
                  {W, W, D, D, D}},
        ReplyCase{"Silent", [](auto& s) { s.silent = true; }, milliseconds(500), {}},
        ReplyCase{"WrongStatusWord", [](auto& s) { s.wrongStatus = true; }, milliseconds(500),
                  {0x030000, 0x030000, 0x030000, 0x030000, 0x030000}},
        ReplyCase{"BadHeader", [](auto& s) { s.badHeader = true; }, milliseconds(500), {D, D, D, D, D},
                  [](const Bytes& reply) { EXPECT_EQ(reply[1], 0x01); }},
        ReplyCase{"LongInputReports", [](auto& s) { s.inputReportBytes = 4096; }, milliseconds(500), {D, D, D, D, D}},
        ReplyCase{"ShortestReplyLosesOnlyItsTerminator", [](auto& s) { s.inputReportBytes = 12; }, milliseconds(500),
                  {D, D, D, D, D}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
