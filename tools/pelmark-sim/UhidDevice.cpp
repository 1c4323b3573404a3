/*
 * Runs the virtual device as a single poll loop over the uhid file and a stop descriptor. An
 * output event goes to the behaviour, and its replies wait in a map ordered by due time until the
 * loop writes them back as input events; the earliest due time also sets the poll timeout. Create
 * has to succeed before Run, which polls the descriptor stored there. The loop, the pending map
 * and the counters are used without locks, on the thread that calls Run.
 */
#include "UhidDevice.h"

#include <linux/uhid.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace sim::uhid {

namespace {

std::string SystemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

}  // namespace

UhidDevice::UhidDevice(DeviceBehaviour& behaviour) : m_behaviour(behaviour) {}

UhidDevice::~UhidDevice()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool UhidDevice::Create(std::string& error, const char* path)
{
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        error = SystemError(std::string("cannot open ") + path);
        return false;
    }
    return Create(fd, error);
}

bool UhidDevice::Create(int fd, std::string& error)
{
    // Stored before anything can fail, so the destructor closes the descriptor even when creation
    // does not succeed.
    m_fd = fd;
    // Non-blocking, so a read that finds nothing comes back with EAGAIN, which Run passes over,
    // instead of holding up due replies and the stop check.
    if (fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK) < 0) {
        error = SystemError("fcntl");
        return false;
    }

    uhid_event event{};
    event.type = UHID_CREATE2;
    uhid_create2_req& create = event.u.create2;
    static_assert(sizeof kDeviceName <= sizeof create.name);
    static_assert(sizeof kReportDescriptor <= sizeof create.rd_data);
    std::memcpy(create.name, kDeviceName, sizeof kDeviceName);
    std::memcpy(create.rd_data, kReportDescriptor, sizeof kReportDescriptor);
    create.rd_size = sizeof kReportDescriptor;
    create.bus = kBusUsb;
    create.vendor = kVendorId;
    create.product = kProductId;
    // The zero point of the times given to the behaviour, set before the kernel can send a first
    // event.
    m_created = Clock::now();
    return Write(event, error);
}

bool UhidDevice::Run(int stopFd, std::string& error)
{
    pollfd fds[] = {{m_fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    for (;;) {
        if (poll(fds, std::size(fds), MillisecondsToNextDue()) < 0) {
            if (errno == EINTR)
                continue;
            error = SystemError("poll");
            return false;
        }
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            error = "the uhid file failed";
            return false;
        }
        // One event per wake-up, as soon as it is there: a poll and a read, nothing more, so the
        // device keeps pace with a host that writes in a tight loop.
        if (fds[0].revents & POLLIN) {
            uhid_event event;
            const ssize_t got = read(m_fd, &event, sizeof event);
            if (got < 0 && errno != EINTR && errno != EAGAIN) {
                error = SystemError("read from uhid");
                return false;
            }
            if (got > 0 && !Handle(event, error))
                return false;
        }
        // Runs on every pass, after the event is handled and before the stop check, so a reply
        // without delay goes out in the same pass as the report that caused it, even when a stop
        // is waiting.
        if (!SendDue(error))
            return false;
        if (fds[1].revents & POLLIN)
            return true;
    }
}

bool UhidDevice::Handle(const uhid_event& event, std::string& error)
{
    switch (event.type) {
    case UHID_OUTPUT:
        if (event.u.output.rtype == UHID_OUTPUT_REPORT)
            TakeOutput(event);
        return true;
    case UHID_GET_REPORT:
    case UHID_SET_REPORT:
        return Refuse(event, error);
    default:
        // Start, stop, open and close change nothing: a USB device sends whether or not the host
        // listens.
        return true;
    }
}

bool UhidDevice::Refuse(const uhid_event& request, std::string& error)
{
    // The device has no feature reports, and no input report to give on request.
    uhid_event reply{};
    // The kernel pairs an answer with its request by the id, so it is copied back; without an
    // answer the requester would be held until the kernel gave up waiting.
    if (request.type == UHID_GET_REPORT) {
        reply.type = UHID_GET_REPORT_REPLY;
        reply.u.get_report_reply.id = request.u.get_report.id;
        reply.u.get_report_reply.err = EIO;
    } else {
        reply.type = UHID_SET_REPORT_REPLY;
        reply.u.set_report_reply.id = request.u.set_report.id;
        reply.u.set_report_reply.err = EIO;
    }
    ++m_stats.refusedRequests;
    return Write(reply, error);
}

void UhidDevice::TakeOutput(const uhid_event& event)
{
    // uhid passes the hidraw write on as it came, report ID included; USB leaves a report ID 0 out
    // of the transfer. The behaviour sees what a USB device sees.
    std::span<const std::uint8_t> data(event.u.output.data, std::min<std::size_t>(event.u.output.size, UHID_DATA_MAX));
    // For example, a 65-byte write that starts with 0 reaches the behaviour as 64 bytes. An empty
    // report is passed on as it is.
    if (!data.empty() && data.front() == kUnnumberedReportId) {
        data = data.subspan(1);
        ++m_stats.reportIdsStripped;
    }
    ++m_stats.outputReports;

    const Clock::time_point now = Clock::now();
    // The behaviour appends, so answers to the previous report must be gone first.
    m_replies.clear();
    m_behaviour.TakeOutputReport(now - m_created, data, m_replies);
    // Delays count from the moment the report was taken, the same clock reading the behaviour was
    // given. Replies due at the same time keep their order, as a multimap inserts equal keys
    // behind existing ones.
    for (InputReport& reply : m_replies)
        m_pending.emplace(now + reply.delay, std::move(reply.data));
}

bool UhidDevice::SendDue(std::string& error)
{
    const Clock::time_point now = Clock::now();
    while (!m_pending.empty() && m_pending.begin()->first <= now) {
        const std::vector<std::uint8_t>& data = m_pending.begin()->second;
        if (data.size() > kReportBytes) {
            error = "an input report of " + std::to_string(data.size()) + " bytes; the device's have " +
                    std::to_string(kReportBytes);
            return false;
        }
        // Always a whole report: the kernel drops shorter ones.
        uhid_event event{};
        event.type = UHID_INPUT2;
        event.u.input2.size = kReportBytes;
        // The event is zeroed, so a shorter reply is padded. The copy must come before the erase,
        // because `data` refers into the map entry.
        std::copy(data.begin(), data.end(), event.u.input2.data);
        m_pending.erase(m_pending.begin());
        if (!Write(event, error))
            return false;
        ++m_stats.inputReports;
    }
    return true;
}

int UhidDevice::MillisecondsToNextDue() const
{
    if (m_pending.empty())
        return -1;
    // Rounded up: with 0.4 ms left, poll waits 1 ms, where 0 would make the loop spin until the
    // reply was due. An overdue reply gives a negative wait, raised to 0 because poll takes a
    // negative timeout as no limit.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_pending.begin()->first - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
}

bool UhidDevice::Write(const uhid_event& event, std::string& error)
{
    for (;;) {
        const ssize_t put = write(m_fd, &event, sizeof event);
        if (put == static_cast<ssize_t>(sizeof event))
            return true;
        if (put < 0 && errno == EINTR)
            continue;
        error = put < 0 ? SystemError("write to uhid") : "short write to uhid";
        return false;
    }
}

}  // namespace sim::uhid
