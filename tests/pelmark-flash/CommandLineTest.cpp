// What pelmark-flash makes of its arguments, and which ones are usage errors.

#include "CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A row states only what differs from a plain upload run. Refused rows stop at accepted, since
// their options are not compared.
struct Case {
    std::vector<const char*> args;
    bool accepted;
    FlashAction action = FlashAction::Upload;
    bool simulated = false;
    bool virtualTime = false;
    const char* logFile = "";
};

}  // namespace

TEST(CommandLineTest, ReadsEachOptionAndRefusesWhatDoesNotFit)
{
    // Pairs that mark the limits: "--simulate=" counts as simulated just like "--simulate",
    // "--virtual-time" is accepted only beside a simulation, and two actions or two simulations in
    // one call are refused.
    const Case cases[] = {
        {{}, true},
        {{"--help"}, true, FlashAction::Help},
        {{"--version"}, true, FlashAction::Version},
        {{"--list"}, true, FlashAction::List},
        {{"--list", "--simulate=other-ids"}, true, FlashAction::List, true},
        {{"--simulate"}, true, FlashAction::Upload, true},
        {{"--simulate=silent,report-ms=2", "--virtual-time"}, true, FlashAction::Upload, true, true},
        {{"--log", "run.log"}, true, FlashAction::Upload, false, false, "run.log"},
        {{"--simulate=", "--log", "x", "--virtual-time"}, true, FlashAction::Upload, true, true, "x"},
        {{"--virtual-time"}, false},
        {{"--simulate=bogus"}, false},
        {{"--simulate=flash-after=0"}, false},
        {{"--simulate", "--simulate=silent"}, false},
        {{"--simulates"}, false},
        {{"--log"}, false},
        {{"--log", ""}, false},
        {{"--list", "--version"}, false},
        {{"flash"}, false},
    };
    for (const Case& c : cases) {
        // Joins the row's arguments so that a failure shows the command line it came from; the
        // first row, with no arguments, gives an empty trace.
        std::string trace;
        for (const char* arg : c.args)
            trace += std::string(arg) + " ";
        SCOPED_TRACE(trace);
        FlashOptions options;
        std::string error;
        // An assertion, so the first row with the wrong verdict ends the test and later rows are
        // not tried.
        ASSERT_EQ(ParseCommandLine(c.args, options, error), c.accepted) << error;
        // A refused line must explain itself; what the parser left in options is not looked at.
        if (!c.accepted) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(options.action, c.action);
        EXPECT_EQ(options.simulate.has_value(), c.simulated);
        EXPECT_EQ(options.virtualTime, c.virtualTime);
        // An empty name stands for no log, which is unambiguous because an explicit empty name is
        // refused.
        EXPECT_EQ(options.logFile, c.logFile);
    }
}

TEST(CommandLineTest, SimulateWithoutSpecAttachesOnePelmark)
{
    const char* const args[] = {"--simulate"};
    FlashOptions options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(args, options, error));
    EXPECT_EQ(options.simulate->devices.size(), 1u);
}
