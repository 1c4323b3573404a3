// The whole road of an upload's reports: slot, the in-process host, the model.

#include "SimWorld.h"
#include "StreamImage.h"
#include "TimeoutBoxSlot.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using std::chrono::milliseconds;

TEST(UploadThroughSlot, DeviceRebuildsTheImageInOrder)
{
    sim::DeviceScript script;
    script.flashAfterQueries = 2;
    SimWorld world({script});
    const auto image = TestImage(3000, 6);  // a boot section of 18 bytes: one short chunk

    TimeoutBoxSlot slot;
    ASSERT_TRUE(slot.Open(0));
    EXPECT_TRUE(StreamImage(slot, image));
    slot.Close();

    const sim::PelmarkModel model = world.Device(0).Model();
    EXPECT_TRUE(model.Errors().empty()) << model.Errors()[0];
    EXPECT_TRUE(model.Matches(image));
    EXPECT_TRUE(model.Finished());
    EXPECT_EQ(model.Queries(), 2u);

    // begin, 1 boot chunk, 125 main chunks (the last of 6 bytes), data end, 2 queries, finish
    const auto& log = model.Log();
    ASSERT_EQ(log.size(), 1u + 1 + 125 + 1 + 2 + 1);
    EXPECT_EQ(log[1].time, milliseconds(100));
    EXPECT_EQ(log[2].time - log[1].time, milliseconds(1000)) << "the pause after the boot section";
    EXPECT_EQ(log.back().time, milliseconds(100 + 1000 + 2 * 500));
    EXPECT_EQ(world.NowMs(), 100 + 1000 + 2 * 500 + 100);
}

TEST(UploadThroughSlot, SilentDeviceShowsTheBoxForEveryQuery)
{
    sim::DeviceScript script;
    script.silent = true;
    SimWorld world({script});
    TimeoutBoxSlot slot;
    ASSERT_TRUE(slot.Open(0));
    EXPECT_FALSE(StreamImage(slot, TestImage(300, 6)));
    slot.Close();
    EXPECT_EQ(world.Boxes().size(), static_cast<std::size_t>(kStreamQueryLimit));
    EXPECT_EQ(world.NowMs(), 100 + 1000 + kStreamQueryLimit * (500 + 500 + 20) + 100);
    EXPECT_TRUE(world.Device(0).Model().Complete(300));
}

}  // namespace
