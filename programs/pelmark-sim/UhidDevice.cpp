/*
 * Creates a HID device by writing a create event to the uhid file, then serves it from one poll
 * loop. Output events go through the exchange to the behaviour, and due replies go back as input
 * events; requests for single reports are answered with an error. Create must succeed before Run
 * or Stats is used, because both rely on the exchange it makes. The loop sleeps until an event,
 * the next due reply or the stop descriptor.
 */
#include "UhidDevice.h"

#include "SystemError.h"

#include <linux/uhid.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace sim::uhid {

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
    // Taken over before anything can fail, so the destructor closes the descriptor even when
    // creation does not succeed.
    m_fd = fd;
    // Non-blocking, so that a read with nothing to fetch returns to the loop instead of stalling
    // replies and the stop check. The other flags are kept.
    if (fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK) < 0) {
        error = SystemError("fcntl");
        return false;
    }

    uhid_event event{};
    event.type = UHID_CREATE2;
    uhid_create2_req& create = event.u.create2;
    // Both checks guard the memcpy calls below; the name's size includes its terminating zero.
    static_assert(sizeof kDeviceName <= sizeof create.name);
    static_assert(sizeof kReportDescriptor <= sizeof create.rd_data);
    std::memcpy(create.name, kDeviceName, sizeof kDeviceName);
    std::memcpy(create.rd_data, kReportDescriptor, sizeof kReportDescriptor);
    create.rd_size = sizeof kReportDescriptor;
    // A serial number and a place of its own, as a real unit has, so that --list tells this device
    // from another rig's.
    std::snprintf(reinterpret_cast<char*>(create.uniq), sizeof create.uniq, "SIM-uhid-%ld", static_cast<long>(getpid()));
    std::snprintf(reinterpret_cast<char*>(create.phys), sizeof create.phys, "uhid-sim-%ld/input0",
                  static_cast<long>(getpid()));
    create.bus = kBusUsb;
    create.vendor = kVendorId;
    create.product = kProductId;
    // The exchange exists before the kernel learns of the device, so the behaviour's clock starts
    // no later than the first event.
    m_exchange.emplace(m_behaviour, ReportExchange::Framing::HidrawWrite, ReportExchange::Clock::now());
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
        // Runs after every wake-up, also one caused by the timeout. A reply without delay
        // therefore leaves in the same pass as the report that caused it.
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
        // Reports of another type, such as feature reports, are dropped and count as handled.
        return event.u.output.rtype != UHID_OUTPUT_REPORT || TakeOutput(event, error);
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
    // The kernel matches the answer to the waiting request by its id; without one, the caller
    // would be held until the request times out.
    if (request.type == UHID_GET_REPORT) {
        reply.type = UHID_GET_REPORT_REPLY;
        reply.u.get_report_reply.id = request.u.get_report.id;
        reply.u.get_report_reply.err = EIO;
    } else {
        reply.type = UHID_SET_REPORT_REPLY;
        reply.u.set_report_reply.id = request.u.set_report.id;
        reply.u.set_report_reply.err = EIO;
    }
    ++m_refusedRequests;
    return Write(reply, error);
}

bool UhidDevice::TakeOutput(const uhid_event& event, std::string& error)
{
    // The size is capped at the event's data array, so the span can't reach past it.
    const std::span<const std::uint8_t> data(event.u.output.data,
                                             std::min<std::size_t>(event.u.output.size, UHID_DATA_MAX));
    return m_exchange->Take(data, ReportExchange::Clock::now(), error);
}

bool UhidDevice::SendDue(std::string& error)
{
    while (const std::vector<std::uint8_t>* report = m_exchange->Due(ReportExchange::Clock::now())) {
        uhid_event event{};
        event.type = UHID_INPUT2;
        event.u.input2.size = static_cast<std::uint16_t>(report->size());
        std::copy(report->begin(), report->end(), event.u.input2.data);
        // The bytes are copied into the event first, because Sent destroys the vector report
        // points to. The reply is counted as sent even if the write then fails, which ends Run.
        m_exchange->Sent();
        if (!Write(event, error))
            return false;
    }
    return true;
}

int UhidDevice::MillisecondsToNextDue() const
{
    const std::optional<ReportExchange::Clock::time_point> due = m_exchange->NextDue();
    if (!due)
        return -1;
    // Rounded up, so that 0.3 ms left gives a 1 ms wait; rounding down would give 0 and make the
    // loop spin until the reply is due. An overdue reply gives a negative wait, raised to 0
    // because poll takes a negative timeout as waiting without limit.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - ReportExchange::Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
}

bool UhidDevice::Write(const uhid_event& event, std::string& error)
{
    for (;;) {
        // Each write carries one whole event, so a short count is an error and the rest is not
        // sent separately. Only an interrupted write is repeated.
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
