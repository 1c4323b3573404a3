/*
 * Turns each output report into a call to the behaviour and keeps the replies in a queue ordered
 * by due time. A transport calls Take for what it reads, then Due, its own write and Sent for each
 * reply, using NextDue to know how long it may sleep.
 */
#include "ReportExchange.h"

#include "UhidConstants.h"

#include <algorithm>

namespace sim::uhid {

ReportExchange::ReportExchange(DeviceBehaviour& behaviour, Framing framing, Clock::time_point created)
    : m_behaviour(behaviour), m_framing(framing), m_created(created)
{
}

bool ReportExchange::Take(std::span<const std::uint8_t> report, Clock::time_point now, std::string& error)
{
    // USB leaves a report ID 0 out of the transfer; uhid passes the hidraw write on as it came.
    if (m_framing == Framing::HidrawWrite && !report.empty() && report.front() == kUnnumberedReportId) {
        report = report.subspan(1);
        ++m_stats.reportIdsStripped;
    }
    ++m_stats.outputReports;

    // The behaviour only appends, so the last report's replies must go first.
    m_replies.clear();
    m_behaviour.TakeOutputReport(now - m_created, report, m_replies);
    for (InputReport& reply : m_replies) {
        if (reply.data.size() > kReportBytes) {
            error = "an input report of " + std::to_string(reply.data.size()) + " bytes; the device's have " +
                    std::to_string(kReportBytes);
            return false;
        }
        // Always a whole report: the kernel drops shorter ones.
        reply.data.resize(kReportBytes, 0x00);
        // Replies due at the same time keep the order in which they were queued.
        m_pending.emplace(now + reply.delay, std::move(reply.data));
    }
    return true;
}

const std::vector<std::uint8_t>* ReportExchange::Due(Clock::time_point now) const
{
    if (m_pending.empty() || m_pending.begin()->first > now)
        return nullptr;
    return &m_pending.begin()->second;
}

void ReportExchange::Sent()
{
    // Needs a waiting reply, and no Take since Due: a newly queued earlier reply would be erased
    // instead.
    m_pending.erase(m_pending.begin());
    ++m_stats.inputReports;
}

std::optional<ReportExchange::Clock::time_point> ReportExchange::NextDue() const
{
    if (m_pending.empty())
        return std::nullopt;
    return m_pending.begin()->first;
}

}  // namespace sim::uhid
