#include "Script.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

struct ScriptCase {
    const char* name;
    const char* text;
    std::function<void(const sim::Script&)> check;
    friend void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }
};

// Returns a reference into the script, which must outlive it. If the list is empty, at() throws
// after the failed check instead of reading past the end.
const sim::DeviceScript& Only(const sim::Script& script)
{
    EXPECT_EQ(script.devices.size(), 1u);
    return script.devices.at(0);
}

class ParseScriptAccepts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ParseScriptAccepts, AndShapesTheDevices)
{
    sim::Script script;
    std::string error;
    // An ASSERT, because the check below means nothing on a script that failed to parse.
    ASSERT_TRUE(sim::ParseScript(GetParam().text, script, error)) << error;
    GetParam().check(script);
}

using std::chrono::milliseconds;

INSTANTIATE_TEST_SUITE_P(
    Table, ParseScriptAccepts,
    ::testing::Values(
        ScriptCase{"EmptyIsOnePlainPelmark", "",
                   [](const sim::Script& s) {
                       const auto& d = Only(s);
                       EXPECT_EQ(d.vendorId, 0x1220);
                       EXPECT_EQ(d.productId, 0x0004);
                       EXPECT_EQ(d.outputReportBytes, 65);
                       EXPECT_EQ(d.flashAfterQueries, 1u);
                       EXPECT_FALSE(d.silent);
                   }},
        ScriptCase{"FlashAfter", "flash-after=26", [](const sim::Script& s) { EXPECT_EQ(Only(s).flashAfterQueries, 26u); }},
        ScriptCase{"Flags", "silent ,refuse-writes",
                   [](const sim::Script& s) {
                       const auto& d = Only(s);
                       EXPECT_TRUE(d.silent);
                       EXPECT_FALSE(d.badHeader);
                       EXPECT_EQ(d.refuseWritesAfter, 0u);
                   }},
        ScriptCase{"ReplyFlags", " bad-header", [](const sim::Script& s) { EXPECT_TRUE(Only(s).badHeader); }},
        ScriptCase{"WrongStatus", "wrong-status", [](const sim::Script& s) { EXPECT_TRUE(Only(s).wrongStatus); }},
        ScriptCase{"StallAfter", "stall-after=100", [](const sim::Script& s) { EXPECT_EQ(Only(s).stallWritesAfter, 100u); }},
        ScriptCase{"LongestBounds", "report-ms=60000,flash-after=1000,unplug-after=1000000",
                   [](const sim::Script& s) { EXPECT_EQ(Only(s).reportTime, milliseconds(60000)); }},
        ScriptCase{"PelmarksHaveDistinctSerialsAndPlaces", "pelmarks=3,other-ids",
                   [](const sim::Script& s) {
                       ASSERT_EQ(s.devices.size(), 4u);
                       EXPECT_EQ(s.devices[0].productId, sim::kOtherProductId);
                       for (std::size_t i = 1; i < s.devices.size(); ++i) {
                           EXPECT_EQ(s.devices[i].productId, sim::kPelmarkProductId);
                           EXPECT_FALSE(s.devices[i].serial.empty());
                           for (std::size_t j = 1; j < i; ++j) {
                               EXPECT_NE(s.devices[i].serial, s.devices[j].serial);
                               EXPECT_NE(s.devices[i].physical, s.devices[j].physical);
                           }
                       }
                   }},
        ScriptCase{"APelmarksOwnKeyTakesThePlaceOfTheCommonOne", "flash-after=3,pelmarks=2,pelmark2:flash-after=5,pelmark1:bad-header",
                   [](const sim::Script& s) {
                       ASSERT_EQ(s.devices.size(), 2u);
                       EXPECT_TRUE(s.devices[0].badHeader);
                       EXPECT_EQ(s.devices[0].flashAfterQueries, 3u);
                       EXPECT_EQ(s.devices[1].flashAfterQueries, 5u);
                       EXPECT_FALSE(s.devices[1].badHeader);
                   }},
        ScriptCase{"Absent", "absent", [](const sim::Script& s) { EXPECT_TRUE(s.devices.empty()); }},
        ScriptCase{"UnplugAfter", "unplug-after=500", [](const sim::Script& s) { EXPECT_EQ(Only(s).unplugAfter, 500u); }},
        ScriptCase{"ReportTime", "report-ms=1", [](const sim::Script& s) { EXPECT_EQ(Only(s).reportTime, milliseconds(1)); }},
        ScriptCase{"PaceInMicroseconds", "pace-us=1000",
                   [](const sim::Script& s) { EXPECT_EQ(Only(s).reportTime, std::chrono::microseconds(1000)); }},
        ScriptCase{"PauseAfter", "pause-after=300:7000",
                   [](const sim::Script& s) {
                       EXPECT_EQ(Only(s).pauseAfter, 300u);
                       EXPECT_EQ(Only(s).pauseTime, milliseconds(7000));
                   }},
        ScriptCase{"ReportBytes", "report-bytes=4096",
                   [](const sim::Script& s) {
                       EXPECT_EQ(Only(s).inputReportBytes, 4096);
                       EXPECT_EQ(Only(s).outputReportBytes, 4096);
                   }},
        ScriptCase{"OtherIdsComeFirst", "other-ids,silent",
                   [](const sim::Script& s) {
                       ASSERT_EQ(s.devices.size(), 2u);
                       EXPECT_EQ(s.devices[0].productId, sim::kOtherProductId);
                       EXPECT_FALSE(s.devices[0].silent);
                       EXPECT_EQ(s.devices[1].productId, sim::kPelmarkProductId);
                       EXPECT_TRUE(s.devices[1].silent);
                   }},
        ScriptCase{"ReplayTakesThePlaceOfTheDevices", " replay = /tmp/run 1.log ",
                   [](const sim::Script& s) {
                       EXPECT_EQ(s.replay, "/tmp/run 1.log");
                       EXPECT_TRUE(s.devices.empty());
                   }},
        ScriptCase{"OtherIdsWithoutPelmark", "absent,other-ids",
                   [](const sim::Script& s) { EXPECT_EQ(Only(s).productId, sim::kOtherProductId); }}),
    [](const auto& info) { return info.param.name; });

// The unnamed namespace keeps this type apart from the RejectCase that WireFormatTest.cpp declares
// outside one.
struct RejectCase {
    const char* name;
    const char* text;
    const char* error;
    friend void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }
};

class ParseScriptRejects : public ::testing::TestWithParam<RejectCase> {};

// Only the result and the message are checked; what the script holds after a failure is left open.
TEST_P(ParseScriptRejects, WithItsReason)
{
    sim::Script script;
    std::string error;
    EXPECT_FALSE(sim::ParseScript(GetParam().text, script, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseScriptRejects,
    ::testing::Values(
        RejectCase{"UnknownKey", "silent,flash-later=3", "unknown key 'flash-later'"},
        RejectCase{"FlagWithValue", "silent=1", "silent takes no value"},
        RejectCase{"MissingValue", "flash-after", "flash-after takes a whole number from 1 to 1000, not ''"},
        RejectCase{"FlashAfterZero", "flash-after=0", "flash-after takes a whole number from 1 to 1000, not '0'"},
        RejectCase{"NotANumber", "report-ms=fast", "report-ms takes a whole number from 0 to 60000, not 'fast'"},
        RejectCase{"ReportTimeBeyondAMinute", "report-ms=4294967295",
                   "report-ms takes a whole number from 0 to 60000, not '4294967295'"},
        RejectCase{"Negative", "unplug-after=-1", "unplug-after takes a whole number from 0 to 1000000, not '-1'"},
        RejectCase{"PauseOfNoTime", "pause-after=5:0",
                   "pause-after takes M:MS, M a whole number from 0 to 1000000 and MS a whole number from 1 to 60000, not '5:0'"},
        RejectCase{"RepeatedKey", "flash-after=1,flash-after=2", "flash-after is given twice"},
        RejectCase{"RepeatedFlag", "silent,silent", "silent is given twice"},
        RejectCase{"RepeatedScenarioKey", "other-ids,other-ids", "other-ids is given twice"},
        RejectCase{"RepeatedOwnKey", "pelmarks=2,pelmark2:silent,pelmark2:silent", "pelmark2:silent is given twice"},
        RejectCase{"AbsentWithAKey", "absent,silent", "absent leaves no Pelmark: it goes with no other key but other-ids"},
        RejectCase{"AbsentWithPelmarks", "pelmarks=2,absent", "absent leaves no Pelmark: it goes with no other key but other-ids"},
        RejectCase{"SilentWithAReply", "silent,flash-after=3", "silent and flash-after contradict each other"},
        RejectCase{"OwnKeyAgainstACommonOne", "flash-after=3,pelmarks=2,pelmark2:silent",
                   "pelmark2:silent and flash-after contradict each other"},
        RejectCase{"RefusedAndStalled", "stall-after=5,refuse-writes", "refuse-writes and stall-after contradict each other"},
        RejectCase{"NoPelmarks", "pelmarks=0", "pelmarks takes a whole number from 1 to 16, not '0'"},
        RejectCase{"TooManyPelmarks", "pelmarks=17", "pelmarks takes a whole number from 1 to 16, not '17'"},
        RejectCase{"KeyForAMissingPelmark", "pelmarks=2,pelmark3:silent", "pelmark3:silent: there are 2 Pelmarks"},
        RejectCase{"KeyForASecondOfOne", "pelmark2:silent", "pelmark2:silent: there is 1 Pelmark"},
        RejectCase{"PelmarkZero", "pelmark0:silent", "pelmarkK:KEY takes K as a whole number from 1 to 16, not 'pelmark0:silent'"},
        RejectCase{"ScenarioKeyForOnePelmark", "pelmark1:absent", "absent is for the whole scenario, not for one Pelmark"},
        RejectCase{"ReportTooLong", "report-bytes=65536", "report-bytes takes a whole number from 2 to 65535, not '65536'"},
        RejectCase{"ReportTooShort", "report-bytes=1", "report-bytes takes a whole number from 2 to 65535, not '1'"},
        RejectCase{"PauseWithoutTime", "pause-after=300", "pause-after takes M:MS, M a whole number from 0 to 1000000 and MS a whole number from 1 to 60000, not '300'"},
        RejectCase{"PauseWithoutCount", "pause-after=:7000", "pause-after takes M:MS, M a whole number from 0 to 1000000 and MS a whole number from 1 to 60000, not ':7000'"},
        RejectCase{"PauseNotANumber", "pause-after=3:7s", "pause-after takes M:MS, M a whole number from 0 to 1000000 and MS a whole number from 1 to 60000, not '3:7s'"},
        RejectCase{"PaceBeyondAMinute", "pace-us=60000001", "pace-us takes a whole number from 0 to 60000000, not '60000001'"},
        RejectCase{"TwoPaces", "report-ms=1,pace-us=1000", "report-ms and pace-us contradict each other"},
        RejectCase{"ReplayWithoutFile", "replay", "replay takes a file name"},
        RejectCase{"ReplayWithEmptyFile", "replay= ", "replay takes a file name"},
        RejectCase{"ReplayWithADeviceKey", "silent,replay=run.log", "replay=FILE goes alone: the recording shapes the device"},
        RejectCase{"ReplayWithAScenarioKey", "replay=run.log,other-ids", "replay=FILE goes alone: the recording shapes the device"},
        RejectCase{"ReplayWithPelmarks", "pelmarks=2,replay=run.log", "replay=FILE goes alone: the recording shapes the device"},
        RejectCase{"ReplayWithAnOwnKey", "replay=run.log,pelmark1:silent", "replay=FILE goes alone: the recording shapes the device"},
        RejectCase{"ReplayForOnePelmark", "pelmark1:replay=run.log", "replay is for the whole scenario, not for one Pelmark"},
        RejectCase{"ReplayTwice", "replay=a.log,replay=b.log", "replay is given twice"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
