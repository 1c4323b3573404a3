#include "UploadWorld.h"

#include "FirmwareImage.h"
#include "UploadMessages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <ostream>

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAre;
using ::testing::Each;

namespace {

// The boot section has 474 bytes: 19 messages of 24 and one of 18. The remaining 493,329 bytes
// make 20,555 full messages and one of 9. With begin in front and data end, one query and finish
// behind, that is 1 + 20 + 20,556 + 3 = 20,580 log entries. The constants below are indexes into
// this log.
constexpr std::size_t kBootMessages = 20;
constexpr std::size_t kMainMessages = 20556;
constexpr std::size_t kFirstData = 1;
constexpr std::size_t kFirstMain = kFirstData + kBootMessages;
constexpr std::size_t kDataEnd = kFirstMain + kMainMessages;
constexpr std::size_t kFirstQuery = kDataEnd + 1;
constexpr const char* kTimeoutBox = "USB Connection Timed Out";

long long Ms(sim::Duration time) { return std::chrono::duration_cast<std::chrono::milliseconds>(time).count(); }

// A message as the device receives it: the report without its ID byte, cut after the terminator.
Bytes Message(const sim::LogEntry& entry)
{
    // The first match is the real terminator, because packed payload bytes stay below 0x80.
    // Without a terminator the data is kept whole.
    const auto end = std::find(entry.data.begin(), entry.data.end(), SYSEX_END);
    return Bytes(entry.data.begin(), end == entry.data.end() ? end : end + 1);
}

// Lets an expected message be written as the full report, in the same form as in the message
// tests. The list must not be empty.
Bytes WithoutReportId(std::initializer_list<std::uint8_t> report) { return Bytes(report.begin() + 1, report.end()); }

std::vector<std::uint8_t> Commands(const sim::PelmarkModel& model)
{
    std::vector<std::uint8_t> commands;
    for (const auto& entry : model.Log())
        commands.push_back(entry.command);
    return commands;
}

std::vector<long long> QueryTimes(const sim::PelmarkModel& model)
{
    std::vector<long long> times;
    for (const auto& entry : model.Log())
        if (entry.command == CMD_QUERY_STATUS)
            times.push_back(Ms(entry.time));
    return times;
}

std::vector<std::string> Images(const UploadWorld& world)
{
    std::vector<std::string> images;
    for (const Seen& seen : world.SeenSince())
        if (seen.what.starts_with("image "))
            images.push_back(seen.what);
    return images;
}

std::string Image(int id) { return "image " + std::to_string(id); }

}  // namespace

TEST(UploadSequence, ASuccessfulOneQueryUploadSendsTheWholeImageInOrder)
{
    UploadWorld world;
    EXPECT_EQ(world.Upload(), UPLOAD_SUCCEEDED);

    const sim::PelmarkModel model = world.Model();
    EXPECT_THAT(model.Errors(), ::testing::IsEmpty());
    ASSERT_EQ(model.Log().size(), 20580u);
    EXPECT_TRUE(model.Matches({g_FirmwareImage, FIRMWARE_IMAGE_SIZE}));
    EXPECT_TRUE(model.Finished());

    std::vector<std::uint8_t> expected(1 + kBootMessages + kMainMessages + 3, CMD_DATA);  // begin, data, the ending
    expected.front() = CMD_BEGIN;
    const std::uint8_t ending[] = {CMD_DATA_END, CMD_QUERY_STATUS, CMD_FINISH};
    std::copy(std::begin(ending), std::end(ending), expected.end() - static_cast<std::ptrdiff_t>(std::size(ending)));
    EXPECT_EQ(Commands(model), expected);

    const auto& log = model.Log();
    EXPECT_EQ(Message(log[0]), WithoutReportId({0x00, 0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51, 0x00, 0xF7}));
    EXPECT_EQ(Message(log[kFirstData]),
              WithoutReportId({0x00, 0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51, 0x03, 0x10, 0x00, 0x00, 0x1C,
                               0x00, 0x00, 0x00, 0x0A, 0x61, 0x70, 0x00, 0x00, 0x00, 0x06, 0x0A, 0x70, 0x4B,
                               0x00, 0x00, 0x00, 0x15, 0x0B, 0x70, 0x00, 0x10, 0x00, 0x00, 0x15, 0xF7}));
    EXPECT_EQ(Message(log[kDataEnd - 1]),
              WithoutReportId({0x00, 0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51, 0x03, 0x49, 0x20, 0x00, 0x00,
                               0x20, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0xF7}));
    // The last boot message carries the section's last 18 bytes, the first main one the next 24.
    EXPECT_EQ(log[kFirstMain - 1].data.size(), 64u);
    // Eight bytes in front once the ID is gone, 21 packed bytes for 18 raw ones, and the
    // terminator. The report itself keeps its 64 bytes however short the message is.
    EXPECT_EQ(Message(log[kFirstMain - 1]).size(), 30u);
    // The payload starts at index 8 with the flag byte of its first group, which is 0 because none
    // of those seven image bytes has its top bit set. The next three are image bytes 474 to 476.
    EXPECT_EQ(Bytes(log[kFirstMain].data.begin() + 8, log[kFirstMain].data.begin() + 12),
              (Bytes{0x00, 0x00, 0x13, 0x1C}))
        << "the first main message starts at image byte 474";

    EXPECT_EQ(Ms(log[kFirstMain].time - log[kFirstMain - 1].time), 1000);
    EXPECT_EQ(Ms(log[kFirstQuery].time - log[kDataEnd].time), 500);
}

TEST(UploadSequence, TheBarStaysAtZeroThroughTheBootPhaseAndReachesHundredOnlyWithTheDevicesWord)
{
    UploadWorld world;
    ASSERT_EQ(world.Upload(), UPLOAD_SUCCEEDED);
    const std::vector<int> positions = world.ProgressPositions();
    ASSERT_FALSE(positions.empty());
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(positions.back(), 100);
    EXPECT_EQ(std::count(positions.begin(), positions.end(), 100), 1);
    EXPECT_EQ(*(positions.end() - 2), 90) << "the data phases end at 90";

    // The first main message moves the bar by 24 × 90 / 493,803 bytes only later: every position
    // set before the main phase is 0.
    const auto seen = world.SeenSince();
    const sim::PelmarkModel model = world.Model();
    const long long mainStarts = Ms(model.Log()[kFirstMain].time);
    for (const Seen& s : seen) {
        // Strictly earlier: a position set in the same millisecond as the first main message may
        // already belong to the main phase.
        if (s.what.starts_with("progress ") && s.atMs < mainStarts) {
            EXPECT_EQ(s.what, "progress 0") << "at " << s.atMs << " ms";
        }
    }
}

TEST(UploadSequence, WithoutABarTheSameReportsGoOutAtTheSameTimes)
{
    // One world at a time: each installs its own device host and clock.
    auto upload = [](bool withProgress, std::vector<int>& positions) {
        UploadWorld world;
        EXPECT_EQ(world.Upload(withProgress), UPLOAD_SUCCEEDED);
        positions = world.ProgressPositions();
        // The lambda returns the model by value, so it can still be compared after its world is
        // gone.
        return world.Model();
    };
    std::vector<int> withBarPositions;
    std::vector<int> withoutBarPositions;
    const sim::PelmarkModel withBar = upload(true, withBarPositions);
    const sim::PelmarkModel withoutBar = upload(false, withoutBarPositions);

    EXPECT_EQ(withoutBarPositions, (std::vector<int>{0})) << "only the window's own set-up";
    EXPECT_GT(withBarPositions.size(), 1u);
    const auto& a = withBar.Log();
    const auto& b = withoutBar.Log();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].data, b[i].data) << "report " << i;
        ASSERT_EQ(a[i].time, b[i].time) << "report " << i;
    }
}

TEST(UploadSequence, ThePanelGoesFromSendingThroughBurningAndDoneBackToIdle)
{
    UploadWorld world;
    ASSERT_EQ(world.Upload(), UPLOAD_SUCCEEDED);
    EXPECT_THAT(Images(world), ElementsAre(Image(IDC_LCD_SENDING), Image(IDC_LCD_BURNING),
                                           Image(IDC_LCD_DONE), Image(IDC_LCD_IDLE)));

    // Done shows for two seconds after the finish message.
    const auto seen = world.SeenSince();
    const auto done = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.what == Image(IDC_LCD_DONE); });
    // The search starts at the done image, so an idle image before it would not count. If done was
    // never shown, the range is empty and idle is the end as well, which the assertion catches
    // before either iterator is read.
    const auto idle = std::find_if(done, seen.end(), [](const Seen& s) { return s.what == Image(IDC_LCD_IDLE); });
    ASSERT_NE(idle, seen.end());
    EXPECT_EQ(idle->atMs - done->atMs, 2000);
}

struct PollCase {
    const char* name;
    sim::DeviceScript device;
    std::int32_t result;
    unsigned queries;
    bool finished;
    std::size_t timeoutBoxes;
    long long queryInterval;  // between the starts of two status queries
    friend void PrintTo(const PollCase& c, std::ostream* os) { *os << c.name; }
};

sim::DeviceScript Flash(unsigned afterQueries)
{
    sim::DeviceScript device;
    device.flashAfterQueries = afterQueries;
    return device;
}

// Lets a table row build its script in one expression. The parameter is a plain function pointer,
// so the lambdas in the rows cannot capture anything.
sim::DeviceScript With(void (*change)(sim::DeviceScript&))
{
    sim::DeviceScript device;
    change(device);
    return device;
}

class UploadPolling : public ::testing::TestWithParam<PollCase> {};

TEST_P(UploadPolling, EndsAsTheDevicesRepliesDecide)
{
    const PollCase& c = GetParam();
    UploadWorld world({c.device});
    EXPECT_EQ(world.Upload(), c.result);

    const sim::PelmarkModel model = world.Model();
    EXPECT_THAT(model.Errors(), ::testing::IsEmpty());
    EXPECT_EQ(model.Queries(), c.queries);
    EXPECT_EQ(model.Finished(), c.finished);
    // An upload that times out sends no finish message, so its last report is a status query.
    EXPECT_EQ(model.Log().back().command, c.finished ? CMD_FINISH : CMD_QUERY_STATUS);
    const std::vector<std::string> boxes = world.Boxes();
    // Counted by text, so that a box with another message does not disturb the result.
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), kTimeoutBox),
              static_cast<std::ptrdiff_t>(c.timeoutBoxes));

    std::vector<long long> times = QueryTimes(model);
    std::vector<long long> gaps(times.size());
    // The first output of adjacent_difference is the first time itself, not a gap, so it is
    // removed. This needs at least one query, which each row has. With exactly one query no gap is
    // left, and Each accepts an empty list.
    std::adjacent_difference(times.begin(), times.end(), gaps.begin());
    gaps.erase(gaps.begin());
    EXPECT_THAT(gaps, Each(c.queryInterval));

    if (c.result == UPLOAD_TIMED_OUT) {
        EXPECT_EQ(Images(world).back(), Image(IDC_LCD_BURNING)) << "the panel stays burning";
        EXPECT_EQ(world.ProgressPositions().back(), 90);
    }
}

// Query 26 is the last one whose reply can still bring success. If the device reports its flash as
// written only at query 27, the upload has timed out and sends no finish. The silent device causes
// one timeout box per query, and the unanswered read adds 520 ms to the usual 500 between queries.
// A wrong header or status does arrive as a reply, so those rows expect neither a box nor a longer
// interval.
INSTANTIATE_TEST_SUITE_P(
    Table, UploadPolling,
    ::testing::Values(
        PollCase{"FlashWrittenByQuery26", Flash(26), UPLOAD_SUCCEEDED, 26, true, 0, 500},
        PollCase{"FlashWrittenByQuery27", Flash(27), UPLOAD_TIMED_OUT, 27, false, 0, 500},
        PollCase{"Silent", With([](sim::DeviceScript& d) { d.silent = true; }), UPLOAD_TIMED_OUT, 27, false, 27,
                 500 + 500 + 20},
        PollCase{"WrongHeader", With([](sim::DeviceScript& d) { d.badHeader = true; }), UPLOAD_TIMED_OUT, 27, false,
                 0, 500},
        PollCase{"StatusBytes030000", With([](sim::DeviceScript& d) { d.wrongStatus = true; }), UPLOAD_TIMED_OUT, 27,
                 false, 0, 500},
        PollCase{"ReportsOf4096Bytes", With([](sim::DeviceScript& d) {
                     d.inputReportBytes = 4096;
                     d.outputReportBytes = 4096;
                 }),
                 UPLOAD_SUCCEEDED, 1, true, 0, 500}),
    [](const auto& info) { return info.param.name; });

// A report that does not go out leaves the device short of a whole image: whatever the device
// answers afterwards, the run ends through the poll limit, and soon.
struct LostReportCase {
    const char* name;
    sim::DeviceScript device;
    std::size_t reportsTaken;
    friend void PrintTo(const LostReportCase& c, std::ostream* os) { *os << c.name; }
};

class UploadLostReport : public ::testing::TestWithParam<LostReportCase> {};

TEST_P(UploadLostReport, EndsTimedOutWellUnderAMinute)
{
    const LostReportCase& c = GetParam();
    UploadWorld world({c.device});
    EXPECT_EQ(world.Upload(), UPLOAD_TIMED_OUT);
    EXPECT_LT(world.NowMs(), 60'000);
    const sim::PelmarkModel model = world.Model();
    EXPECT_EQ(model.Log().size(), c.reportsTaken) << "nothing goes out after the lost report";
    EXPECT_FALSE(model.Finished());
    EXPECT_EQ(world.Boxes().size(), 27u) << "the polls read nothing, as from a silent device";
}

INSTANTIATE_TEST_SUITE_P(
    Table, UploadLostReport,
    ::testing::Values(LostReportCase{"StallAfter100", With([](sim::DeviceScript& d) { d.stallWritesAfter = 100; }),
                                     100},
                      LostReportCase{"PauseOf7sAfter1000", With([](sim::DeviceScript& d) {
                                         d.pauseAfter = 1000;
                                         d.pauseTime = std::chrono::seconds(7);
                                     }),
                                     1000}),
    [](const auto& info) { return info.param.name; });

TEST(UploadSequence, AFinishTheDeviceDoesNotTakeIsNoSuccess)
{
    // Every report before the finish goes out: the flash is written, the finish is lost.
    UploadWorld world({With([](sim::DeviceScript& d) { d.stallWritesAfter = 20579; })});
    EXPECT_EQ(world.Upload(), UPLOAD_TIMED_OUT);
    const sim::PelmarkModel model = world.Model();
    EXPECT_EQ(model.Log().size(), 20579u);
    EXPECT_FALSE(model.Finished());
}

TEST(UploadSequence, WithoutADeviceNothingIsSentAndTheWindowIsUntouched)
{
    // The empty list has to be given explicitly, since a world built without arguments has a
    // device that completes an upload.
    UploadWorld world(std::vector<sim::DeviceScript>{});
    std::size_t before = 0;
    std::int32_t result = -1;
    world.Run([&](CFirmwareUploader& uploader, PanelDialog&) {
        // Taken inside Run, because setting up the window adds entries of its own.
        before = world.SeenSince().size();
        result = uploader.Run();
    });
    EXPECT_EQ(result, UPLOAD_NOT_FOUND);
    EXPECT_THAT(world.SeenSince(before), ::testing::IsEmpty());
    EXPECT_EQ(world.NowMs(), 0) << "no pause without a device";
}

TEST(UploadSequence, ARunAfterATimedOutRunStartsAgainFromTheFirstByte)
{
    UploadWorld world({Flash(27)});
    std::size_t secondRun = 0;
    std::size_t secondLog = 0;
    world.Run([&](CFirmwareUploader& uploader, PanelDialog&) {
        // A failed ASSERT leaves only this lambda and the test body goes on, so the log size is
        // asserted again before the indexes are used.
        ASSERT_EQ(uploader.Run(), UPLOAD_TIMED_OUT);
        secondRun = world.SeenSince().size();
        secondLog = world.Model().Log().size();
        EXPECT_EQ(uploader.Run(), UPLOAD_TIMED_OUT);
    });

    const sim::PelmarkModel model = world.Model();
    const auto& log = model.Log();
    ASSERT_GT(log.size(), secondLog + 1);
    EXPECT_EQ(log[secondLog].command, CMD_BEGIN);
    EXPECT_EQ(Message(log[secondLog + 1]), Message(log[kFirstData])) << "image bytes 0 to 23 again";
    EXPECT_TRUE(model.Complete(FIRMWARE_IMAGE_SIZE));

    const auto seen = world.SeenSince(secondRun);
    const auto firstProgress =
        std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.what.starts_with("progress "); });
    ASSERT_NE(firstProgress, seen.end());
    EXPECT_EQ(firstProgress->what, "progress 0");
    const auto firstImage =
        std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.what.starts_with("image "); });
    ASSERT_NE(firstImage, seen.end());
    EXPECT_EQ(firstImage->what, Image(IDC_LCD_SENDING)) << "from burning straight to sending";
}
