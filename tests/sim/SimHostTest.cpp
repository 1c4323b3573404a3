#include "SimHost.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

// A whole output report as hidraw takes it: report ID 0, then the message.
Bytes HidrawReport(std::uint8_t command)
{
    // The command sits at index 8 here, one later than in the data the model logs, because of the
    // report ID.
    Bytes report = {0x00, 0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51, command, 0xF7};
    report.resize(65);
    return report;
}

class SimHostTest : public ::testing::Test {
protected:
    SimHostTest() : m_useClock(m_clock) {}

    // Whole milliseconds, rounded down: 3.4 ms reads as 3.
    long long NowMs() { return std::chrono::duration_cast<milliseconds>(m_clock.Now()).count(); }

    // Gives null when the host refuses, as it does for an unplugged device or a second handle on
    // an exclusive one.
    std::unique_ptr<win32::HidConnection> Open(std::size_t index) { return m_host.Open(m_host.Device(index).Path()); }

    sim::SimHost m_host;
    win32::VirtualClock m_clock;
    // Built from m_clock, so it must be declared after it; it is then also destroyed first.
    win32::ScopedClock m_useClock;
};

TEST_F(SimHostTest, DeviceSeesWhatAUsbDeviceReceives)
{
    m_host.Attach({});
    auto connection = Open(0);
    const Bytes begin = HidrawReport(0x00);
    ASSERT_TRUE(connection->Write(begin));
    Bytes numbered = HidrawReport(0x04);
    // Only a leading 0 is stripped, so all 65 bytes reach the model. The write still succeeds: the
    // model's objection appears in the log, not in the result of Write().
    numbered[0] = 0x02;
    ASSERT_TRUE(connection->Write(numbered));

    const auto log = m_host.Device(0).Model().Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].data, Bytes(begin.begin() + 1, begin.end())) << "report ID 0 stripped";
    EXPECT_EQ(log[1].data.size(), 65u) << "any other first byte goes out as data";
    EXPECT_FALSE(log[1].error.empty());
}

TEST_F(SimHostTest, EachReportTakesTheNextFrame)
{
    sim::DeviceScript script;
    script.reportTime = milliseconds(1);
    m_host.Attach(script);
    auto connection = Open(0);
    for (const std::uint8_t command : {0x00, 0x04, 0x05})
        ASSERT_TRUE(connection->Write(HidrawReport(command)));
    EXPECT_EQ(NowMs(), 3);
    // Moves off the frame boundary. The query went out at 3 ms, so the reply is due at 4 ms and
    // the read has to wait the remaining 0.6 ms.
    m_clock.SleepUntil(milliseconds(3) + std::chrono::microseconds(400));
    Bytes reply(64);
    std::size_t length = 0;
    EXPECT_EQ(connection->Read(reply, length, milliseconds(500)), win32::ReadOutcome::Report);
    EXPECT_EQ(NowMs(), 4) << "the reply goes in the frame after its query";
    EXPECT_EQ(length, 64u);
    const auto log = m_host.Device(0).Model().Log();
    EXPECT_EQ(log[0].time, milliseconds(1));
    EXPECT_EQ(log[2].time, milliseconds(3));
}

// The second handle wrote nothing and still gets the reply, once: its next read finds an empty
// queue.
TEST_F(SimHostTest, EveryHandleGetsItsOwnCopyOfEachReply)
{
    m_host.Attach({});
    auto first = Open(0);
    auto second = Open(0);
    for (const std::uint8_t command : {0x00, 0x04, 0x05})
        ASSERT_TRUE(first->Write(HidrawReport(command)));
    Bytes reply(64);
    std::size_t length = 0;
    EXPECT_EQ(first->Read(reply, length, milliseconds(0)), win32::ReadOutcome::Report);
    EXPECT_EQ(second->Read(reply, length, milliseconds(0)), win32::ReadOutcome::Report);
    EXPECT_EQ(second->Read(reply, length, milliseconds(0)), win32::ReadOutcome::TimedOut);
}

TEST_F(SimHostTest, UnreadRepliesQueueUpToHidrawsLimit)
{
    m_host.Attach({});
    auto connection = Open(0);
    connection->Write(HidrawReport(0x00));
    connection->Write(HidrawReport(0x04));
    // Ten more queries than the queue holds, with no read in between, so ten replies are lost.
    for (std::size_t i = 0; i < sim::kInputQueueReports + 10; ++i)
        connection->Write(HidrawReport(0x05));
    Bytes reply(64);
    std::size_t length = 0;
    std::size_t read = 0;
    // With a time-out of 0 the read never waits, so the loop ends as soon as the queue is empty.
    while (connection->Read(reply, length, milliseconds(0)) == win32::ReadOutcome::Report)
        ++read;
    EXPECT_EQ(read, sim::kInputQueueReports);
}

TEST_F(SimHostTest, WriteFaultsAsScripted)
{
    sim::DeviceScript refusing;
    // Lets one write through, then refuses; the stalling device below counts the same way.
    refusing.refuseWritesAfter = 1;
    sim::DeviceScript stalling;
    stalling.stallWritesAfter = 1;
    m_host.Attach(refusing);
    m_host.Attach(stalling);
    auto refuser = Open(0);
    auto staller = Open(1);

    EXPECT_TRUE(refuser->Write(HidrawReport(0x00)));
    EXPECT_FALSE(refuser->Write(HidrawReport(0x04)));
    EXPECT_EQ(NowMs(), 0) << "refused at once";
    EXPECT_EQ(m_host.Device(0).RefusedWrites(), 1u);

    EXPECT_TRUE(staller->Write(HidrawReport(0x00)));
    EXPECT_FALSE(staller->Write(HidrawReport(0x04)));
    // The clock stood at 0 after the refusal, so the whole 5 seconds belong to the stalled write.
    // Its report never reaches the model, which has logged only the first.
    EXPECT_EQ(NowMs(), 5000) << "the kernel's time-out";
    EXPECT_EQ(m_host.Device(1).StalledWrites(), 1u);
    EXPECT_EQ(m_host.Device(1).Model().Log().size(), 1u);
}

// The second report is still accepted and the third is not. An open handle then fails instead of
// timing out, so a reader can tell a lost device from a quiet one. Device(0) stays valid and still
// gives its path, but the host no longer lists or opens it.
TEST_F(SimHostTest, UnpluggedDeviceVanishesAfterItsLastReport)
{
    sim::DeviceScript script;
    script.unplugAfter = 2;
    m_host.Attach(script);
    auto connection = Open(0);
    EXPECT_TRUE(connection->Write(HidrawReport(0x00)));
    EXPECT_TRUE(connection->Write(HidrawReport(0x04)));
    EXPECT_FALSE(connection->Write(HidrawReport(0x05)));
    Bytes reply(64);
    std::size_t length = 0;
    EXPECT_EQ(connection->Read(reply, length, milliseconds(500)), win32::ReadOutcome::Failed);
    EXPECT_TRUE(m_host.Enumerate().empty());
    EXPECT_EQ(Open(0), nullptr);
}

TEST_F(SimHostTest, ScriptSetsUpTheDevicesInOrder)
{
    sim::Script script;
    std::string error;
    ASSERT_TRUE(sim::ParseScript("other-ids,report-bytes=4096", script, error)) << error;
    // A host of its own, as the fixture's starts without devices and is filled by Attach().
    sim::SimHost host(script);
    ASSERT_EQ(host.Enumerate(), (std::vector<std::string>{host.Device(0).Path(), host.Device(1).Path()}));
    auto other = host.Open(host.Device(0).Path());
    EXPECT_EQ(other->Id()->product, sim::kOtherProductId);
    auto pelmark = host.Open(host.Device(1).Path());
    EXPECT_EQ(pelmark->Id()->vendor, sim::kPelmarkVendorId);
    EXPECT_EQ(pelmark->Id()->product, sim::kPelmarkProductId);
}

TEST_F(SimHostTest, ExclusiveDeviceTakesOneHandle)
{
    sim::DeviceScript script;
    script.exclusive = true;
    m_host.Attach(script);
    auto first = Open(0);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(Open(0), nullptr);
    // Closing the first handle is what frees the device for the next one.
    first.reset();
    EXPECT_NE(Open(0), nullptr);
}

TEST_F(SimHostTest, PausedDeviceTakesTheNextReportWhenThePauseEndsOrTheKernelGivesUp)
{
    sim::DeviceScript shortPause;
    shortPause.pauseAfter = 1;
    shortPause.pauseTime = milliseconds(3000);
    sim::DeviceScript longPause = shortPause;
    longPause.pauseTime = milliseconds(7000);
    m_host.Attach(shortPause);
    m_host.Attach(longPause);

    auto waits = Open(0);
    EXPECT_TRUE(waits->Write(HidrawReport(0x00)));
    EXPECT_TRUE(waits->Write(HidrawReport(0x04)));
    EXPECT_EQ(NowMs(), 3000);
    EXPECT_EQ(m_host.Device(0).Model().Log().size(), 2u);

    auto givesUp = Open(1);
    EXPECT_TRUE(givesUp->Write(HidrawReport(0x00)));
    EXPECT_FALSE(givesUp->Write(HidrawReport(0x04)));
    EXPECT_EQ(NowMs(), 3000 + 5000) << "the kernel's time-out";
    EXPECT_TRUE(givesUp->Write(HidrawReport(0x04))) << "the device goes on after its pause";
    EXPECT_EQ(NowMs(), 3000 + 7000);
    EXPECT_EQ(m_host.Device(1).StalledWrites(), 1u);
}

TEST_F(SimHostTest, OneHandleAtATimeClaimsADevice)
{
    m_host.Attach({});
    auto first = Open(0);
    auto second = Open(0);
    EXPECT_TRUE(first->Claim());
    EXPECT_TRUE(first->Claim()) << "again, by its holder";
    EXPECT_FALSE(second->Claim());
    EXPECT_TRUE(m_host.Device(0).Claimed());
    first.reset();
    EXPECT_FALSE(m_host.Device(0).Claimed());
    EXPECT_TRUE(second->Claim());
}

}  // namespace
