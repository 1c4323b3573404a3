#include "TimeoutBoxSlot.h"
#include "SimWorld.h"

#include "UploadMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <thread>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The script's defaults describe a device that the slot accepts: its IDs match, its reports are 65
// bytes long and its writes take no virtual time.
sim::DeviceScript Pelmark()
{
    return {};
}

// Starts from the same defaults, so a row names just the property in which its device differs.
sim::DeviceScript With(std::function<void(sim::DeviceScript&)> change)
{
    sim::DeviceScript script;
    change(script);
    return script;
}

// A report buffer as the engine makes one: as long as the open device's longer report and at
// least UPLOAD_REPORT_BYTES, here filled with a pattern so that what the slot writes or leaves is
// visible.
Bytes ReportBuffer(const CHidDevice& slot, std::uint8_t fill = 0xA5)
{
    // The template argument is spelled out because the lengths may differ in type. After a close
    // the slot tells an output length of 0; UPLOAD_REPORT_BYTES then keeps the buffer long enough
    // for BuildUploadMessage.
    return Bytes(std::max<std::size_t>({slot.OutputReportByteLength(), slot.InputReportByteLength(), UPLOAD_REPORT_BYTES}),
                 fill);
}

// Nothing comes back from here, so whether a report arrived shows only in the device's log or its
// count of refused writes.
void WriteMessage(CHidDevice& slot, std::uint8_t command)
{
    Bytes report = ReportBuffer(slot);
    BuildUploadMessage(report.data(), command, nullptr, 0);
    slot.WriteReport(report.data());
}

// The connections open on the world's devices, all together.
std::size_t OpenHandles(SimWorld& world)
{
    std::size_t open = 0;
    for (std::size_t i = 0; i < world.Host().DeviceCount(); ++i)
        open += world.Device(i).OpenHandles();
    return open;
}

std::vector<std::size_t> ReportsTaken(SimWorld& world)
{
    std::vector<std::size_t> taken;
    for (std::size_t i = 0; i < world.Host().DeviceCount(); ++i)
        taken.push_back(world.Device(i).Model().Log().size());
    return taken;
}

struct SlotCase {
    const char* name;
    std::vector<sim::DeviceScript> devices;
    std::function<void(SimWorld&, CHidDevice&)> act;
    bool openAfter;
    long long elapsedMs;
    std::vector<std::size_t> reportsTaken;  // by each device, in enumeration order
    std::size_t boxes = 0;
    std::function<void(SimWorld&, CHidDevice&)> alsoCheck = nullptr;
    friend void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }
};

class SlotEdgeCases : public ::testing::TestWithParam<SlotCase> {};

TEST_P(SlotEdgeCases, Behave)
{
    const SlotCase& c = GetParam();
    SimWorld world(c.devices);
    TimeoutBoxSlot slot;
    c.act(world, slot);
    EXPECT_EQ(slot.IsOpen(), c.openAfter);
    EXPECT_EQ(world.NowMs(), c.elapsedMs);
    EXPECT_EQ(ReportsTaken(world), c.reportsTaken);
    EXPECT_EQ(world.Boxes().size(), c.boxes);
    if (c.alsoCheck)
        c.alsoCheck(world, slot);
    if (slot.IsOpen())
        slot.Close();
    EXPECT_EQ(OpenHandles(world), 0u) << "the slot left handles open";
}

// Opens slot 0 and sends what a device answers a status query after (begin, data end, query):
// the device that takes them is the one opened.
void OpenAndQuery(SimWorld&, CHidDevice& slot)
{
    ASSERT_TRUE(slot.Open(0));
    for (const std::uint8_t command : {CMD_BEGIN, CMD_DATA_END, CMD_QUERY_STATUS})
        WriteMessage(slot, command);
}

// The device is passed over with everything released, and the search goes on to the next.
void SkippedThenNextOpened(SimWorld& world, CHidDevice& slot)
{
    EXPECT_EQ(world.Device(0).OpenHandles(), 0u);
    EXPECT_EQ(world.Device(1).OpenHandles(), 2u);
    EXPECT_EQ(OpenHandles(world), 2u) << "the two connections alone";
    EXPECT_EQ(slot.OutputReportByteLength(), sim::kPelmarkReportBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlotEdgeCases,
    ::testing::Values(
        SlotCase{"NoDeviceFailsWithoutPause", {}, [](SimWorld&, CHidDevice& slot) { EXPECT_FALSE(slot.Open(0)); },
                 false, 0, {}},
        SlotCase{"OpenPausesAndTellsLengths", {Pelmark()}, [](SimWorld&, CHidDevice& slot) { EXPECT_TRUE(slot.Open(0)); },
                 true, 100, {0}, 0,
                 [](SimWorld& world, CHidDevice& slot) {
                     EXPECT_EQ(slot.OutputReportByteLength(), 65);
                     EXPECT_EQ(slot.InputReportByteLength(), 65);
                     EXPECT_EQ(world.Device(0).OpenHandles(), 2u);
                 }},
        SlotCase{"FirstMatchWinsWhateverTheIndex", {Pelmark(), Pelmark()},
                 [](SimWorld&, CHidDevice& slot) {
                     for (const int index : {0, 5, MAX_HID_DEVICES - 1}) {
                         ASSERT_TRUE(slot.Open(index));
                         WriteMessage(slot, CMD_QUERY_STATUS);
                     }
                 },
                 true, 500, {3, 0}},
        SlotCase{"OtherVendorOrProductSkipped",
                 {With([](auto& d) { d.productId = 0x0005; }), With([](auto& d) { d.vendorId = 0x1221; }), Pelmark()},
                 OpenAndQuery, true, 100, {0, 0, 3}, 0,
                 [](SimWorld& world, CHidDevice&) {
                     EXPECT_EQ(world.Device(0).OpenHandles(), 0u);
                     EXPECT_EQ(world.Device(1).OpenHandles(), 0u);
                 }},
        SlotCase{"OpenOnOpenSlotClosesAndSearchesAgain", {Pelmark()},
                 [](SimWorld&, CHidDevice& slot) {
                     ASSERT_TRUE(slot.Open(0));
                     EXPECT_TRUE(slot.Open(0));
                 },
                 true, 300, {0}, 0,
                 [](SimWorld& world, CHidDevice&) {
                     EXPECT_EQ(world.Device(0).Opens(), 4u);
                     EXPECT_EQ(world.Device(0).OpenHandles(), 2u);
                 }},
        SlotCase{"OpenAgainEndsClosedWhenTheDeviceWentAway", {Pelmark()},
                 [](SimWorld& world, CHidDevice& slot) {
                     ASSERT_TRUE(slot.Open(0));
                     world.Device(0).Unplug();
                     EXPECT_FALSE(slot.Open(0));
                     WriteMessage(slot, CMD_QUERY_STATUS);
                 },
                 false, 200, {0}},
        SlotCase{"WriteOnClosedSlotDoesNothing", {Pelmark()},
                 [](SimWorld&, CHidDevice& slot) { WriteMessage(slot, CMD_QUERY_STATUS); }, false, 0, {0}},
        SlotCase{"CloseOnClosedSlotOnlyPauses", {Pelmark()}, [](SimWorld&, CHidDevice& slot) { slot.Close(); }, false,
                 100, {0}, 0, [](SimWorld& world, CHidDevice&) { EXPECT_EQ(world.Device(0).Opens(), 0u); }},
        SlotCase{"CloseReleasesEverything", {Pelmark()},
                 [](SimWorld&, CHidDevice& slot) {
                     ASSERT_TRUE(slot.Open(0));
                     slot.Close();
                 },
                 false, 200, {0}, 0,
                 [](SimWorld& world, CHidDevice& slot) {
                     EXPECT_EQ(world.Device(0).OpenHandles(), 0u);
                     EXPECT_EQ(slot.OutputReportByteLength(), 0);
                 }},
        SlotCase{"SilentDeviceTimesOutWithTheBox", {With([](auto& d) { d.silent = true; })},
                 [](SimWorld& world, CHidDevice& slot) {
                     OpenAndQuery(world, slot);
                     Bytes buffer = ReportBuffer(slot, 0x5A);
                     slot.ReadReport(buffer.data());
                     EXPECT_EQ(buffer, ReportBuffer(slot, 0x5A)) << "the buffer keeps the caller's content";
                     EXPECT_EQ(world.ShownBoxes(), (std::vector<ShownBox>{{"USB Connection Timed Out", 600}}));
                 },
                 true, 620, {3}, 1},
        SlotCase{"WaitingReportDeliveredAtOnce", {Pelmark()},
                 [](SimWorld& world, CHidDevice& slot) {
                     OpenAndQuery(world, slot);
                     Bytes buffer = ReportBuffer(slot, 0x00);
                     slot.ReadReport(buffer.data());
                     EXPECT_TRUE(IsUploadReply(buffer.data()));
                     EXPECT_EQ(ReplyStatus(buffer.data()), STATUS_FLASH_DONE);
                 },
                 true, 100, {3}},
        SlotCase{"ReplyComesAfterTheDevicesReportTime", {With([](auto& d) { d.reportTime = std::chrono::milliseconds(1); })},
                 [](SimWorld& world, CHidDevice& slot) {
                     OpenAndQuery(world, slot);
                     Bytes buffer = ReportBuffer(slot, 0x00);
                     slot.ReadReport(buffer.data());
                     EXPECT_TRUE(IsUploadReply(buffer.data()));
                 },
                 true, 104, {3}},
        // The read waits 500 ms from the query's end: a reply due at its very end still counts. The
        // device takes and sends one report per frame of its report time, the open's 100 ms
        // within the first frame.
        SlotCase{"ReplyDueJustInTime", {With([](auto& d) { d.reportTime = std::chrono::milliseconds(500); })},
                 [](SimWorld& world, CHidDevice& slot) {
                     OpenAndQuery(world, slot);
                     Bytes buffer = ReportBuffer(slot, 0x00);
                     slot.ReadReport(buffer.data());
                     EXPECT_TRUE(IsUploadReply(buffer.data()));
                 },
                 true, 3 * 500 + 500, {3}},
        SlotCase{"ReplyDueLaterThanTheWaitTimesOut", {With([](auto& d) { d.reportTime = std::chrono::milliseconds(600); })},
                 [](SimWorld& world, CHidDevice& slot) {
                     OpenAndQuery(world, slot);
                     Bytes buffer = ReportBuffer(slot, 0x5A);
                     slot.ReadReport(buffer.data());
                     EXPECT_EQ(buffer, ReportBuffer(slot, 0x5A));
                 },
                 true, 3 * 600 + 500 + 20, {3}, 1},
        SlotCase{"ReadFromAVanishedDeviceTimesOut", {With([](auto& d) { d.unplugAfter = 3; })},
                 [](SimWorld& world, CHidDevice& slot) {
                     OpenAndQuery(world, slot);
                     Bytes buffer = ReportBuffer(slot, 0x5A);
                     slot.ReadReport(buffer.data());
                     EXPECT_EQ(buffer, ReportBuffer(slot, 0x5A));
                 },
                 true, 620, {3}, 1},
        // A lost report breaks the connection: the later writes fail at once, without reaching
        // the device.
        SlotCase{"RefusedWriteDoesNotWait", {With([](auto& d) { d.refuseWritesAfter = 0; })},
                 [](SimWorld& world, CHidDevice& slot) {
                     OpenAndQuery(world, slot);
                     WriteMessage(slot, CMD_QUERY_STATUS);
                     EXPECT_EQ(world.Device(0).RefusedWrites(), 1u);
                 },
                 true, 100, {0}},
        SlotCase{"StalledWriteEndsWhenTheKernelGivesUp", {With([](auto& d) { d.stallWritesAfter = 0; })},
                 OpenAndQuery, true, 5100, {0}, 0,
                 [](SimWorld& world, CHidDevice&) { EXPECT_EQ(world.Device(0).StalledWrites(), 1u); }},
        SlotCase{"ReadAfterALostReportFailsAtOnce", {With([](auto& d) { d.refuseWritesAfter = 3; })},
                 [](SimWorld& world, CHidDevice& slot) {
                     OpenAndQuery(world, slot);
                     WriteMessage(slot, CMD_QUERY_STATUS);
                     // Not even the reply to the query taken before the loss is delivered.
                     Bytes buffer(sim::kPelmarkReportBytes, 0);
                     slot.ReadReport(buffer.data());
                     EXPECT_EQ(buffer, Bytes(sim::kPelmarkReportBytes, 0));
                     EXPECT_EQ(world.Device(0).RefusedWrites(), 1u);
                 },
                 true, 100 + 500 + 20, {3}, 1},
        SlotCase{"UnreadableCapabilitiesSkipped", {With([](auto& d) { d.badDescriptor = true; }), Pelmark()},
                 OpenAndQuery, true, 100, {0, 3}, 0, SkippedThenNextOpened},
        SlotCase{"NoSecondHandleSkipped", {With([](auto& d) { d.exclusive = true; }), Pelmark()}, OpenAndQuery, true, 100,
                 {0, 3}, 0, SkippedThenNextOpened},
        SlotCase{"OutputTooShortForADataMessageSkipped", {With([](auto& d) { d.outputReportBytes = 37; }), Pelmark()},
                 OpenAndQuery, true, 100, {0, 3}, 0, SkippedThenNextOpened},
        SlotCase{"InputTooShortForAStatusWordSkipped", {With([](auto& d) { d.inputReportBytes = 11; }), Pelmark()},
                 OpenAndQuery, true, 100, {0, 3}, 0, SkippedThenNextOpened},
        SlotCase{"ShortestUsableReportsAccepted",
                 {With([](auto& d) {
                      d.outputReportBytes = 38;
                      d.inputReportBytes = 12;
                  }),
                  Pelmark()},
                 OpenAndQuery, true, 100, {3, 0}}),
    [](const auto& info) { return info.param.name; });

// The write length is the device's output length, whatever the message inside; the bytes behind
// the message go out as the buffer holds them. Buffers are sized from the lengths the slot tells,
// so a device with long reports makes nothing run past them (the sanitizer build checks).
class SlotWriteLength : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(SlotWriteLength, IsTheOutputReportLength)
{
    SimWorld world({With([](auto& d) { d.inputReportBytes = d.outputReportBytes = GetParam(); })});
    TimeoutBoxSlot slot;
    ASSERT_TRUE(slot.Open(0));
    ASSERT_EQ(slot.OutputReportByteLength(), GetParam());

    WriteMessage(slot, CMD_BEGIN);
    WriteMessage(slot, CMD_DATA_END);
    Bytes report = ReportBuffer(slot, 0xEE);
    const std::uint8_t length = BuildUploadMessage(report.data(), CMD_QUERY_STATUS, nullptr, 0);
    slot.WriteReport(report.data());
    Bytes reply = ReportBuffer(slot, 0x00);
    slot.ReadReport(reply.data());
    slot.Close();

    const sim::PelmarkModel model = world.Device(0).Model();
    ASSERT_EQ(model.Log().size(), 3u);
    EXPECT_EQ(model.Log()[2].data, Bytes(report.begin() + 1, report.end())) << "all but the report ID byte";
    EXPECT_EQ(model.Log()[2].data[length - 1], 0xEE);
    EXPECT_TRUE(model.Errors().empty()) << model.Errors()[0];
    EXPECT_TRUE(IsUploadReply(reply.data()));
    EXPECT_EQ(reply.size(), GetParam());
}

// 65 is the default device's length; 4096 is far longer than any upload message needs.
INSTANTIATE_TEST_SUITE_P(Lengths, SlotWriteLength, ::testing::Values(65, 4096));

// The upload runs on a worker thread while the test thread only waits for it to end.
TEST(SlotOnWorkerThread, KeepsExactVirtualTimes)
{
    SimWorld world({With([](auto& d) { d.silent = true; })});
    std::thread worker([&] {
        TimeoutBoxSlot slot;
        ASSERT_TRUE(slot.Open(0));
        for (int i = 0; i < 100; ++i)
            WriteMessage(slot, CMD_QUERY_STATUS);
        Bytes buffer = ReportBuffer(slot);
        slot.ReadReport(buffer.data());
        slot.Close();
    });
    worker.join();
    EXPECT_EQ(world.NowMs(), 100 + 520 + 100);
    EXPECT_EQ(world.Device(0).Model().Log().size(), 100u);
    EXPECT_EQ(world.Boxes().size(), 1u);
}

TEST(HidDeviceSlot, APelmarkThatAnotherRunHoldsDoesNotOpen)
{
    SimWorld world({Pelmark()});
    CHidDevice first;
    ASSERT_TRUE(first.Open(0));
    EXPECT_TRUE(world.Device(0).Claimed());

    // Another run: its own worker thread, its own slot.
    bool opened = true;
    std::thread([&] {
        CHidDevice second;
        opened = second.Open(0);
    }).join();
    EXPECT_FALSE(opened);
    EXPECT_EQ(world.Device(0).OpenHandles(), 2u) << "the other run's handle was released";

    first.Close();
    EXPECT_FALSE(world.Device(0).Claimed());
    std::thread([&] {
        CHidDevice second;
        opened = second.Open(0);
        second.Close();
    }).join();
    EXPECT_TRUE(opened) << "free again once the first run has closed";
}

}  // namespace
