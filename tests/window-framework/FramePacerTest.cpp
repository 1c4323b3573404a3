// When the GUI thread catches up with window changes: a change after a quiet spell at once, one
// that follows within a frame a frame later, and a steady stream at the steady rate; a tick that
// finds nothing stops the timer. The timer is the test's: nothing here waits on the clock.

#include "FramePacer.h"
#include "FrameworkConstants.h"
#include "Menu.h"
#include "WindowRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT SOME_CHANGE = 1;

struct Pacer {
    std::vector<int> timers;  // each wait asked for, in ms
    int catchUps = 0;         // with at least one window brought up to date
    int applied = 0;
    framework::FramePacer pacer{[this](int ms) { timers.push_back(ms); }, [this](HWND, UINT) { ++applied; },
                                [this] { catchUps += applied > 0; applied = 0; }};
};

}  // namespace

TEST(FramePacer, FirstChangeAtOnceTheNextWithinAFrameAStreamAtTheSteadyRate)
{
    Pacer p;
    HWND__ window{};
    // The window thread marks; only the first mark of a quiet spell asks for the GUI thread.
    EXPECT_TRUE(p.pacer.Mark(&window, SOME_CHANGE));
    p.pacer.Woken();
    EXPECT_EQ(p.catchUps, 1) << "after a quiet spell, at once";
    EXPECT_EQ(p.timers, std::vector<int>{framework::FRAME_INTERVAL_MS});

    EXPECT_FALSE(p.pacer.Mark(&window, SOME_CHANGE)) << "the frame timer will catch up: nobody is woken";
    p.pacer.TimerDue();
    EXPECT_EQ(p.catchUps, 2);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(p.pacer.Mark(&window, SOME_CHANGE));
        p.pacer.TimerDue();
    }
    EXPECT_EQ(p.catchUps, 5);
    EXPECT_EQ(p.timers, (std::vector<int>{framework::FRAME_INTERVAL_MS, framework::STEADY_FRAME_INTERVAL_MS,
                                          framework::STEADY_FRAME_INTERVAL_MS, framework::STEADY_FRAME_INTERVAL_MS,
                                          framework::STEADY_FRAME_INTERVAL_MS}));

    p.pacer.TimerDue();
    EXPECT_EQ(p.timers.size(), 5u) << "a tick that finds nothing stops the timer";
    EXPECT_EQ(p.catchUps, 5);
    EXPECT_TRUE(p.pacer.Mark(&window, SOME_CHANGE)) << "and the next change wakes the GUI thread again";
}
