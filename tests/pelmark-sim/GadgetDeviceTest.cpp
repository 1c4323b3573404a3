#include "GadgetDevice.h"
#include "TransportTest.h"
#include "UhidConstants.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

using sim::uhid::Duration;
using sim::uhid::InputReport;
using sim::uhid::kReportBytes;
using sim::uhid::Pacing;

namespace {

// Long enough never to end within a test.
constexpr auto kForever = std::chrono::hours(1);

Bytes Report(std::uint8_t first)
{
    Bytes report(kReportBytes, 0x55);
    report[0] = first;
    return report;
}

// Plays the host's end of /dev/hidgN: one report a message, each way.
class GadgetDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        int ends[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends), 0);
        m_host = ends[0];
        m_node = ends[1];
        m_stop = eventfd(0, EFD_CLOEXEC);
    }

    void TearDown() override
    {
        Stop();
        close(m_stop);
        close(m_node);
        if (m_host >= 0)
            close(m_host);
    }

    void Start(const Pacing& pacing = {})
    {
        m_device.emplace(m_behaviour, pacing);
        m_thread = std::thread([this] { m_ran = m_device->Run(m_node, m_stop, m_error); });
    }

    void Stop()
    {
        if (!m_thread.joinable())
            return;
        const std::uint64_t one = 1;
        EXPECT_EQ(write(m_stop, &one, sizeof one), static_cast<ssize_t>(sizeof one));
        m_thread.join();
        EXPECT_TRUE(m_ran) << m_error;
        // Ready for the next start.
        std::uint64_t count = 0;
        EXPECT_EQ(read(m_stop, &count, sizeof count), static_cast<ssize_t>(sizeof count));
    }

    void Send(const Bytes& report)
    {
        EXPECT_EQ(write(m_host, report.data(), report.size()), static_cast<ssize_t>(report.size()));
    }

    std::optional<Bytes> Receive()
    {
        pollfd pfd{m_host, POLLIN, 0};
        Bytes report(kReportBytes + 1);
        if (poll(&pfd, 1, kMessageTimeoutMs) != 1)
            return std::nullopt;
        const ssize_t got = read(m_host, report.data(), report.size());
        if (got < 0)
            return std::nullopt;
        report.resize(static_cast<std::size_t>(got));
        return report;
    }

    // Once the device has stopped: how many reports the host sent that it left unread.
    std::size_t Unread()
    {
        std::size_t count = 0;
        std::uint8_t report[kReportBytes];
        while (recv(m_node, report, sizeof report, MSG_DONTWAIT) >= 0)
            ++count;
        return count;
    }

    ScriptedBehaviour m_behaviour;
    std::optional<sim::uhid::GadgetDevice> m_device;
    std::thread m_thread;
    bool m_ran = false;
    std::string m_error;
    int m_host = -1;
    int m_node = -1;
    int m_stop = -1;
};

TEST_F(GadgetDeviceTest, HandsOnReportsAsTheyCameAndSendsWholeReplies)
{
    // USB has already left the report ID out: a leading 0 is data.
    const Bytes reports[] = {Report(0xF0), Report(0x00)};
    Start();
    for (std::size_t i = 0; i < std::size(reports); ++i) {
        Send(reports[i]);
        EXPECT_EQ(Receive(), Padded({static_cast<std::uint8_t>(i)}));
    }
    Stop();
    EXPECT_EQ(m_behaviour.taken, std::vector<Bytes>(std::begin(reports), std::end(reports)));
}

TEST_F(GadgetDeviceTest, KeepsRepliesTheNodeRefusesUntilItTakesThem)
{
    // Far more than the smallest socket buffer holds, so that writes are refused on the way.
    constexpr std::size_t kReplies = 200;
    const int smallest = 1;
    ASSERT_EQ(setsockopt(m_node, SOL_SOCKET, SO_SNDBUF, &smallest, sizeof smallest), 0);
    m_behaviour.answer = [](std::size_t) {
        std::vector<InputReport> replies;
        for (std::size_t i = 0; i < kReplies; ++i)
            replies.push_back({Duration{0}, {static_cast<std::uint8_t>(i)}});
        return replies;
    };
    Start();
    Send(Report(0xF0));
    for (std::size_t i = 0; i < kReplies; ++i)
        ASSERT_EQ(Receive(), Padded({static_cast<std::uint8_t>(i)})) << "reply " << i;
    Stop();
    EXPECT_EQ(m_device->Stats().inputReports, kReplies);
}

TEST_F(GadgetDeviceTest, ReadsNothingWhileItsPaceOrPauseHoldsItBack)
{
    const struct {
        const char* name;
        Pacing pacing;
        std::size_t taken;
    } cases[] = {
        {"no pace", {}, 3},
        {"a report at most every hour", {kForever, std::nullopt, Duration{0}}, 1},
        {"a pause after two", {Duration{0}, 2, kForever}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_behaviour.taken.clear();
        for (std::uint8_t i = 0; i < 3; ++i)
            Send(Report(i));
        Start(c.pacing);
        for (std::size_t i = 0; i < c.taken; ++i)
            EXPECT_TRUE(Receive());
        Stop();
        EXPECT_EQ(m_behaviour.taken.size(), c.taken);
        EXPECT_EQ(Unread(), 3 - c.taken);
    }
}

TEST_F(GadgetDeviceTest, WaitsForTheStopOnceTheHostIsGone)
{
    Start();
    close(m_host);
    m_host = -1;
    Stop();
    EXPECT_FALSE(m_device->HostGone().empty());
}

TEST_F(GadgetDeviceTest, StopsWithAnErrorOnAReplyLongerThanAReport)
{
    m_behaviour.answer = [](std::size_t) {
        return std::vector<InputReport>{{Duration{0}, Bytes(kReportBytes + 1, 0x00)}};
    };
    Start();
    Send(Report(0xF0));
    m_thread.join();
    EXPECT_FALSE(m_ran);
    EXPECT_NE(m_error.find("65 bytes"), std::string::npos) << m_error;
}

}  // namespace
