#include "FlashDoneResponder.h"
#include "TransportTest.h"
#include "UhidConstants.h"
#include "UhidDevice.h"

#include <linux/uhid.h>

#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

// A status query as a USB device receives it.
const Bytes kQuery = [] {
    // The message takes 9 bytes and the rest of the report stays zero, since a USB report has a
    // fixed length.
    Bytes query(kReportBytes, 0x00);
    const std::uint8_t message[] = {0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51, 0x05, 0xF7};
    std::copy(std::begin(message), std::end(message), query.begin());
    return query;
}();

// Fills the whole buffer with the ID, then copies the data from index 1 on, so only byte 0 keeps
// it: 64 bytes become 65.
Bytes WithReportId(const Bytes& data)
{
    Bytes report(data.size() + 1, sim::uhid::kUnnumberedReportId);
    std::copy(data.begin(), data.end(), report.begin() + 1);
    return report;
}

// Plays the kernel's end of the uhid file: one event a message, as /dev/uhid reads and writes.
class UhidDeviceTest : public ::testing::Test {
protected:
    // No thread is needed yet: the create event waits in the socket until it is read here. Taking
    // it off now means a test's first Receive() gets the answer to its own event.
    void SetUp() override
    {
        int ends[2];
        // SOCK_SEQPACKET keeps message boundaries, so one read returns one event, which a stream
        // socket would not promise.
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
        m_kernel = ends[0];
        m_stop = eventfd(0, EFD_CLOEXEC);
        std::string error;
        ASSERT_TRUE(m_device.Create(ends[1], error)) << error;
        m_create = Receive();
    }

    // Joins before closing, because the thread still uses the stop descriptor and destroying a
    // joinable std::thread ends the program. This also covers a test that a failed ASSERT left
    // early.
    void TearDown() override
    {
        Stop();
        close(m_stop);
        close(m_kernel);
    }

    void Start()
    {
        // The thread writes m_ran and m_error; the join is what makes them readable by the test.
        m_thread = std::thread([this] { m_ran = m_device.Run(m_stop, m_error); });
    }

    void Stop()
    {
        // Lets TearDown() call this again after a test has stopped or joined the device itself, or
        // never started it.
        if (!m_thread.joinable())
            return;
        // An eventfd takes an 8-byte integer, and any nonzero count makes it readable.
        const std::uint64_t one = 1;
        EXPECT_EQ(write(m_stop, &one, sizeof one), static_cast<ssize_t>(sizeof one));
        m_thread.join();
    }

    void Send(const uhid_event& event)
    {
        EXPECT_EQ(write(m_kernel, &event, sizeof event), static_cast<ssize_t>(sizeof event));
    }

    void SendEvent(std::uint32_t type)
    {
        uhid_event event{};
        event.type = type;
        Send(event);
    }

    // The size field carries the report's own length, so short writes can be played too. The
    // report must fit output.data, as the copy is not bounded by it.
    void SendOutput(const Bytes& report, std::uint8_t type = UHID_OUTPUT_REPORT)
    {
        uhid_event event{};
        event.type = UHID_OUTPUT;
        event.u.output.size = static_cast<std::uint16_t>(report.size());
        event.u.output.rtype = type;
        std::copy(report.begin(), report.end(), event.u.output.data);
        Send(event);
    }

    // Gives nothing on a time-out or when the message is not a whole uhid_event, so the device has
    // to write full-size events.
    std::optional<uhid_event> Receive()
    {
        pollfd pfd{m_kernel, POLLIN, 0};
        uhid_event event{};
        if (poll(&pfd, 1, kMessageTimeoutMs) != 1 || read(m_kernel, &event, sizeof event) != sizeof event)
            return std::nullopt;
        return event;
    }

    // An event of another type is used up as well and comes back as nothing. Only input2.size
    // bytes are returned, so comparing with a padded report checks the length too.
    std::optional<Bytes> ReceiveInput()
    {
        const std::optional<uhid_event> event = Receive();
        if (!event || event->type != UHID_INPUT2)
            return std::nullopt;
        return Bytes(event->u.input2.data, event->u.input2.data + event->u.input2.size);
    }

    // Once the device has stopped: whether it left anything unread for the kernel.
    bool NothingMoreSent()
    {
        // MSG_DONTWAIT makes an empty socket fail at once instead of blocking. A closed peer would
        // give 0, not an error, and count as something sent.
        uhid_event event;
        return recv(m_kernel, &event, sizeof event, MSG_DONTWAIT) < 0;
    }

    // Declared before m_device, which is constructed from it, so that it also outlives the device.
    ScriptedBehaviour m_behaviour;
    sim::uhid::UhidDevice m_device{m_behaviour};
    std::optional<uhid_event> m_create;
    std::thread m_thread;
    bool m_ran = false;
    std::string m_error;
    int m_kernel = -1;
    int m_stop = -1;
};

// Looks only at the event that Create() sent; the device is never run. Bus 0x0003 is BUS_USB in
// linux/input.h. Building the byte vector from rd_size checks the descriptor's length as well as
// its contents.
TEST_F(UhidDeviceTest, CreatesAUsbDeviceWithThePelmarksIdsAndDescriptor)
{
    ASSERT_TRUE(m_create);
    ASSERT_EQ(m_create->type, UHID_CREATE2);
    const uhid_create2_req& create = m_create->u.create2;
    EXPECT_EQ(create.bus, 0x0003);
    EXPECT_EQ(create.vendor, 0x1220u);
    EXPECT_EQ(create.product, 0x0004u);
    EXPECT_STREQ(reinterpret_cast<const char*>(create.name), "Pelmark");
    EXPECT_EQ(Bytes(create.rd_data, create.rd_data + create.rd_size),
              Bytes(std::begin(sim::uhid::kReportDescriptor), std::end(sim::uhid::kReportDescriptor)));
}

TEST_F(UhidDeviceTest, HandsOnOutputReportsAsUsbDeliversThemAndSendsWholeInputReports)
{
    // Starts with a nonzero byte, so the first byte cannot be taken for report ID 0 when it is
    // sent without one.
    const Bytes unnumbered = {0xF0, 0x00, 0x20};
    const struct {
        Bytes written;
        std::uint8_t type;
        std::optional<Bytes> taken;  // none: not handed on
    } cases[] = {
        {WithReportId(kQuery), UHID_OUTPUT_REPORT, kQuery},                // hidraw's 65 bytes
        {WithReportId(unnumbered), UHID_OUTPUT_REPORT, unnumbered},        // a short write
        {WithReportId(kQuery), UHID_FEATURE_REPORT, std::nullopt},
        {unnumbered, UHID_OUTPUT_REPORT, unnumbered},                      // no report ID in front
        {WithReportId(Bytes{0x00, 0xF0}), UHID_OUTPUT_REPORT, Bytes{0x00, 0xF0}},  // only one ID stripped
    };
    Start();
    // Events that change nothing for a USB device.
    for (const std::uint32_t type : {UHID_START, UHID_OPEN, UHID_CLOSE})
        SendEvent(type);

    // Its size is the number the behaviour gives the next report. Four of the five cases are
    // taken, so the replies run from 0 to 3; the feature report gets no reply and must not show up
    // in the final comparison.
    std::vector<Bytes> expected;
    for (const auto& c : cases) {
        SendOutput(c.written, c.type);
        if (c.taken) {
            // Each report answers with its number, sent as a whole report.
            EXPECT_EQ(ReceiveInput(), Padded({static_cast<std::uint8_t>(expected.size())}));
            expected.push_back(*c.taken);
        }
    }
    // The last case has been answered by now, so all events before it have been handled too.
    Stop();
    EXPECT_TRUE(m_ran) << m_error;
    EXPECT_EQ(m_behaviour.taken, expected);
    EXPECT_TRUE(NothingMoreSent());
}

// Each request must be refused with its own ID and a nonzero error, since the requester waits for
// a reply. The IDs differ, 7 and 9, so an answer to the wrong request would show.
TEST_F(UhidDeviceTest, RefusesGetAndSetReportRequests)
{
    uhid_event get{};
    get.type = UHID_GET_REPORT;
    get.u.get_report.id = 7;
    uhid_event set{};
    set.type = UHID_SET_REPORT;
    set.u.set_report.id = 9;
    struct Answer {
        std::uint32_t type, id, err;
    };
    const struct {
        uhid_event request;
        std::uint32_t id;
        std::uint32_t replyType;
        // The two replies sit in different union members, so each case brings its own reader. The
        // lambdas capture nothing and thus convert to plain function pointers.
        Answer (*answer)(const uhid_event&);
    } cases[] = {
        {get, 7, UHID_GET_REPORT_REPLY,
         [](const uhid_event& e) { return Answer{e.type, e.u.get_report_reply.id, e.u.get_report_reply.err}; }},
        {set, 9, UHID_SET_REPORT_REPLY,
         [](const uhid_event& e) { return Answer{e.type, e.u.set_report_reply.id, e.u.set_report_reply.err}; }},
    };
    Start();
    for (const auto& c : cases) {
        Send(c.request);
        const std::optional<uhid_event> reply = Receive();
        ASSERT_TRUE(reply);
        const Answer answer = c.answer(*reply);
        EXPECT_EQ(answer.type, c.replyType);
        EXPECT_EQ(answer.id, c.id);
        EXPECT_NE(answer.err, 0u);
    }
    Stop();
    EXPECT_TRUE(m_behaviour.taken.empty());
}

TEST_F(UhidDeviceTest, SendsADelayedReplyOnlyWhenItIsDue)
{
    const Bytes later = {0x01};
    const Bytes now = {0x02};
    // The late reply comes first in the list, so a device that waited on replies in list order
    // would never reach the one due now. The captured bytes must live until Stop().
    m_behaviour.answer = [&](std::size_t) {
        return std::vector<InputReport>{{std::chrono::hours(1), later}, {Duration{0}, now}};
    };
    Start();
    SendOutput(WithReportId(kQuery));
    EXPECT_EQ(ReceiveInput(), Padded(now));
    Stop();
    // Stopping drops the reply that is still an hour away; it is not sent early.
    EXPECT_TRUE(NothingMoreSent());
}

TEST_F(UhidDeviceTest, StopsWithAnErrorOnAnInputReportLongerThanTheDevicesReports)
{
    m_behaviour.answer = [](std::size_t) {
        return std::vector<InputReport>{{Duration{0}, Bytes(kReportBytes + 1, 0x00)}};
    };
    Start();
    SendOutput(WithReportId(kQuery));
    // Joins without signalling the stop event, so Run() has to return by itself because of the
    // 65-byte report.
    m_thread.join();
    EXPECT_FALSE(m_ran);
    EXPECT_NE(m_error.find("65 bytes"), std::string::npos) << m_error;
    EXPECT_TRUE(NothingMoreSent());
}

TEST(FlashDoneResponder, AnswersStatusQueriesOnlyWithFlashWritten)
{
    Bytes begin = kQuery;
    // Index 7 holds the command when no report ID is in front, and index 3 below lies in the
    // header.
    begin[7] = 0x00;
    Bytes wrongHeader = kQuery;
    wrongHeader[3] = 0x00;
    const struct {
        const char* name;
        Bytes report;
        bool answered;
    } cases[] = {
        {"status query", kQuery, true},
        {"begin", begin, false},
        {"wrong header", wrongHeader, false},
        {"report ID still in front", WithReportId(kQuery), false},
        {"empty", {}, false},
    };
    Bytes flashWritten(kReportBytes, 0x00);
    // Status bytes 8 to 10 read 00 00 03, and the rest of the report is zero.
    const std::uint8_t reply[] = {0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51, 0x00, 0x00, 0x00, 0x03};
    std::copy(std::begin(reply), std::end(reply), flashWritten.begin());

    sim::uhid::FlashDoneResponder responder;
    for (const auto& c : cases) {
        // Made anew for each case, so an answer to an earlier report cannot pass for one to this
        // report.
        std::vector<InputReport> replies;
        responder.TakeOutputReport(Duration{0}, c.report, replies);
        if (!c.answered) {
            EXPECT_TRUE(replies.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(replies.size(), 1u) << c.name;
        EXPECT_EQ(replies[0].delay, Duration{0}) << c.name;
        EXPECT_EQ(replies[0].data, flashWritten) << c.name;
    }
}

}  // namespace
