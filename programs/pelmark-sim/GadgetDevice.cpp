/*
 * Runs the gadget's side of the exchange in one ppoll loop. A report read from the node starts the
 * pacer's next interval and goes through the exchange to the behaviour; its replies wait there
 * until they are due and the node accepts them. Reading and sending are gated separately, so a
 * paused reader still sends. A node failure is recorded as text in m_hostGone, which also serves
 * as the flag that ends all work on the node.
 */
#include "GadgetDevice.h"

#include "SystemError.h"
#include "UhidConstants.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace sim::uhid {

namespace {

using Clock = ReportExchange::Clock;

// A timeout for ppoll; none (wait for an event) when `until` is unset.
const timespec* TimeoutUntil(std::optional<Clock::time_point> until, Clock::time_point now, timespec& buffer)
{
    if (!until)
        return nullptr;
    // A time already past becomes a zero timeout, since ppoll rejects a negative one. A wait of
    // 1.5 s splits into tv_sec 1 and tv_nsec 500000000.
    const auto wait = std::max(std::chrono::duration_cast<std::chrono::nanoseconds>(*until - now),
                               std::chrono::nanoseconds{0});
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
    buffer.tv_sec = static_cast<time_t>(seconds.count());
    buffer.tv_nsec = static_cast<long>((wait - seconds).count());
    return &buffer;
}

// An unset time means no limit, so the other one wins; both unset gives unset.
std::optional<Clock::time_point> Earliest(std::optional<Clock::time_point> a, std::optional<Clock::time_point> b)
{
    if (!a || !b)
        return a ? a : b;
    return std::min(*a, *b);
}

}  // namespace

GadgetDevice::GadgetDevice(DeviceBehaviour& behaviour, const Pacing& pacing)
    : m_exchange(behaviour, ReportExchange::Framing::Usb, Clock::now()), m_pacer(pacing)
{
}

bool GadgetDevice::Run(int fd, int stopFd, std::string& error)
{
    for (;;) {
        // The same now decides readiness and the timeout, so a time judged not yet reached always
        // gives a positive wait.
        const Clock::time_point now = Clock::now();
        const bool live = m_hostGone.empty();
        const bool reading = live && m_pacer.Ready(now);
        const bool sending = live && m_exchange.Due(now);
        std::optional<Clock::time_point> wake;
        if (live && !reading)
            wake = m_pacer.NextRead();
        if (live && !sending)
            wake = Earliest(wake, m_exchange.NextDue());

        // A negative descriptor makes ppoll skip the entry and report no events for it. POLLIN is
        // asked for only when the pacer allows a read; otherwise a waiting report would end every
        // wait at once.
        pollfd fds[] = {{live ? fd : -1, static_cast<short>((reading ? POLLIN : 0) | (sending ? POLLOUT : 0)), 0},
                        {stopFd, POLLIN, 0}};
        timespec timeout{};
        if (ppoll(fds, std::size(fds), TimeoutUntil(wake, now, timeout), nullptr) < 0) {
            if (errno == EINTR)
                continue;
            error = SystemError("poll");
            return false;
        }
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
            Lose("the gadget's node failed", 0);
        if ((fds[0].revents & POLLIN) && !Read(fd, error))
            return false;
        if (fds[0].revents & POLLOUT)
            SendDue(fd);
        if (fds[1].revents & POLLIN)
            return true;
    }
}

bool GadgetDevice::Read(int fd, std::string& error)
{
    // One byte more than a report, so that a longer one shows.
    std::uint8_t report[kReportBytes + 1];
    const ssize_t got = read(fd, report, sizeof report);
    if (got < 0) {
        if (errno != EAGAIN && errno != EINTR)
            Lose("read from the gadget", errno);
        return true;
    }
    const Clock::time_point now = Clock::now();
    // Take raises this count, so it is still zero only before the first report is handed over.
    if (m_exchange.Stats().outputReports == 0)
        m_firstRead = now;
    m_lastRead = now;
    m_pacer.Took(now);
    return m_exchange.Take(std::span(report, static_cast<std::size_t>(got)), now, error);
}

void GadgetDevice::SendDue(int fd)
{
    // The function queues one reply and refuses the next until the host has fetched it: what it
    // refuses waits in the exchange for the next POLLOUT.
    while (const std::vector<std::uint8_t>* report = m_exchange.Due(Clock::now())) {
        const ssize_t put = write(fd, report->data(), report->size());
        if (put < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        // A partial write also counts as losing the node, but it sets no errno, hence the 0.
        if (put != static_cast<ssize_t>(report->size())) {
            Lose("write to the gadget", put < 0 ? errno : 0);
            return;
        }
        // Only now may the reply be dropped: report points into the exchange's queue.
        m_exchange.Sent();
    }
}

void GadgetDevice::Lose(const char* what, int error)
{
    // The first reason stays; later failures don't overwrite it.
    if (!m_hostGone.empty())
        return;
    m_hostGone = what;
    if (error != 0) {
        m_hostGone += ": ";
        m_hostGone += std::strerror(error);
    }
}

}  // namespace sim::uhid
