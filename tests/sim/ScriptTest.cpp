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
        ScriptCase{"Flags", "silent, bad-header,wrong-status ,refuse-writes",
                   [](const sim::Script& s) {
                       const auto& d = Only(s);
                       EXPECT_TRUE(d.silent);
                       EXPECT_TRUE(d.badHeader);
                       EXPECT_TRUE(d.wrongStatus);
                       EXPECT_EQ(d.refuseWritesAfter, 0u);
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

struct RejectCase {
    const char* name;
    const char* text;
    const char* error;
    friend void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }
};

class ParseScriptRejects : public ::testing::TestWithParam<RejectCase> {};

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
        RejectCase{"MissingValue", "flash-after", "flash-after takes a whole number from 1 to 4294967295, not ''"},
        RejectCase{"FlashAfterZero", "flash-after=0", "flash-after takes a whole number from 1 to 4294967295, not '0'"},
        RejectCase{"NotANumber", "report-ms=fast", "report-ms takes a whole number from 0 to 4294967295, not 'fast'"},
        RejectCase{"Negative", "unplug-after=-1", "unplug-after takes a whole number from 0 to 4294967295, not '-1'"},
        RejectCase{"ReportTooLong", "report-bytes=65536", "report-bytes takes a whole number from 2 to 65535, not '65536'"},
        RejectCase{"ReportTooShort", "report-bytes=1", "report-bytes takes a whole number from 2 to 65535, not '1'"},
        RejectCase{"PauseWithoutTime", "pause-after=300", "pause-after takes two whole numbers as M:T, not '300'"},
        RejectCase{"PauseWithoutCount", "pause-after=:7000", "pause-after takes two whole numbers as M:T, not ':7000'"},
        RejectCase{"PauseNotANumber", "pause-after=3:7s", "pause-after takes two whole numbers as M:T, not '3:7s'"},
        RejectCase{"ReplayWithoutFile", "replay", "replay takes a file name"},
        RejectCase{"ReplayWithEmptyFile", "replay= ", "replay takes a file name"},
        RejectCase{"ReplayWithADeviceKey", "silent,replay=run.log", "replay=FILE goes alone: the recording shapes the device"},
        RejectCase{"ReplayTwice", "replay=a.log,replay=b.log", "replay=FILE goes alone: the recording shapes the device"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
