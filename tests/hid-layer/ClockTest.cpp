// The pauses of the slot and the engine, on the virtual clock.

#include "Clock.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(Clock, PausesMoveTheVirtualClockExactly)
{
    win32::VirtualClock clock;
    win32::ScopedClock useClock(clock);
    win32::Pause(100);
    win32::Pause(20);
    EXPECT_EQ(clock.Now(), std::chrono::milliseconds(120));
}
