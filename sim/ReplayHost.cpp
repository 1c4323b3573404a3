#include "ReplayHost.h"

#include "SimHost.h"

#include <algorithm>
#include <mutex>

namespace sim {

namespace {

constexpr const char* kPath = "sim:replay0";
constexpr char kHexDigits[] = "0123456789abcdef";
// The log keeps whole milliseconds: a reply recorded in the last one of a read's wait came
// within it.
constexpr Duration kLogResolution = std::chrono::milliseconds(1);

using Kind = RecordedReport::Kind;

std::string Described(const RecordedReport& report)
{
    switch (report.kind) {
    case Kind::Out:
        return "the write " + Hex(report.data);
    case Kind::Lost:
        return "the failed write " + Hex(report.data);
    case Kind::In:
        return "a read of " + Hex(report.data);
    case Kind::InTimeout:
        break;
    }
    return "a read that times out";
}

std::string Where(std::size_t number, const RecordedReport& report)
{
    std::string where = "report " + std::to_string(number);
    where += " (line " + std::to_string(report.line) + " of the recording)";
    return where;
}

}  // namespace

std::string Hex(std::span<const std::uint8_t> bytes)
{
    std::string hex(2 * bytes.size(), '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        hex[2 * i] = kHexDigits[bytes[i] >> 4];
        hex[2 * i + 1] = kHexDigits[bytes[i] & 0xF];
    }
    return hex;
}

class ReplayDevice {
public:
    ReplayDevice(Recording recording, ReplayHost::DivergenceHandler onDivergence)
        : m_recording(std::move(recording)),
          m_descriptor(VendorDescriptor(m_recording.header.inputReportBytes, m_recording.header.outputReportBytes)),
          m_onDivergence(std::move(onDivergence))
    {
    }

    const std::vector<std::uint8_t>& Descriptor() const { return m_descriptor; }

    bool Present()
    {
        std::lock_guard lock(m_mutex);
        if (!m_origin)
            m_origin = win32::CurrentClock().Now();
        return !m_gone;
    }

    bool Claim(const void* connection)
    {
        std::lock_guard lock(m_mutex);
        if (m_claimant && m_claimant != connection)
            return false;
        m_claimant = connection;
        return true;
    }

    void Release(const void* connection)
    {
        std::lock_guard lock(m_mutex);
        if (m_claimant == connection)
            m_claimant = nullptr;
    }

    bool Write(std::span<const std::uint8_t> report)
    {
        std::unique_lock lock(m_mutex);
        const RecordedReport* next = Next();
        const std::size_t number = m_written + 1;
        // A report the run sent that the recording lacks, its last one too, is no replay of it.
        if (!next && !m_diverged && m_next == m_recording.reports.size())
            return Diverge(lock, "the recording ends before report " + std::to_string(number) + ": got the write " + Hex(report));
        if (!next)
            return false;
        if (next->kind != Kind::Out && next->kind != Kind::Lost) {
            std::string line = Where(number, *next) + ": expected " + Described(*next);
            line += ", got the write " + Hex(report);
            return Diverge(lock, line);
        }
        const auto [expected, got] = std::mismatch(next->data.begin(), next->data.end(), report.begin(), report.end());
        if (expected != next->data.end() || got != report.end()) {
            std::string line = Where(number, *next) + " differs at byte ";
            line += std::to_string(expected - next->data.begin()) + ": expected " + Hex(next->data);
            line += ", got " + Hex(report);
            return Diverge(lock, line);
        }
        ++m_next;
        ++m_written;
        const Duration at = At(*next);
        lock.unlock();
        win32::CurrentClock().SleepUntil(at);
        return next->kind == Kind::Out;
    }

    win32::ReadOutcome Read(std::span<std::uint8_t> report, std::size_t& length, Duration timeout)
    {
        win32::Clock& clock = win32::CurrentClock();
        const Duration deadline = win32::Later(clock.Now(), timeout);
        // A read begins with a look that does not wait; the log records only the wait after it.
        const bool look = timeout == Duration::zero();
        std::unique_lock lock(m_mutex);
        const RecordedReport* next = Next();
        if (!next)
            return win32::ReadOutcome::Failed;
        switch (next->kind) {
        case Kind::Out:
        case Kind::Lost:
            if (look)
                return win32::ReadOutcome::TimedOut;
            Diverge(lock, Where(m_written + 1, *next) + ": expected " + Described(*next) + ", got a read");
            return win32::ReadOutcome::Failed;
        case Kind::InTimeout:
            if (look)
                return win32::ReadOutcome::TimedOut;
            ++m_next;
            lock.unlock();
            // An endless wait that the recording saw end had found the Pelmark gone.
            if (deadline == Duration::max())
                return win32::ReadOutcome::Failed;
            clock.SleepUntil(deadline);
            return win32::ReadOutcome::TimedOut;
        case Kind::In:
            break;
        }
        const Duration at = At(*next);
        if (at > win32::Later(deadline, look ? Duration::zero() : kLogResolution)) {
            // Not yet: it stays for the next read, as a late reply would.
            lock.unlock();
            clock.SleepUntil(deadline);
            return win32::ReadOutcome::TimedOut;
        }
        ++m_next;
        lock.unlock();
        clock.SleepUntil(std::min(at, deadline));
        // Recorded as the engine received it; hidraw hands it over without the report ID byte.
        const std::span<const std::uint8_t> data = std::span(next->data).subspan(1);
        length = std::min(report.size(), data.size());
        std::copy_n(data.begin(), length, report.begin());
        return win32::ReadOutcome::Report;
    }

    std::optional<std::string> Unplayed() const
    {
        std::lock_guard lock(m_mutex);
        if (m_diverged || m_next == m_recording.reports.size())
            return std::nullopt;
        const RecordedReport& next = m_recording.reports[m_next];
        return "the run ended before " + Where(m_written + 1, next) + ": " + Described(next);
    }

private:
    // The report due now, or nothing when the Pelmark is gone: it goes once the recording ends.
    const RecordedReport* Next()
    {
        if (m_next == m_recording.reports.size())
            m_gone = true;
        return m_gone ? nullptr : &m_recording.reports[m_next];
    }

    Duration At(const RecordedReport& report) const { return win32::Later(m_origin.value_or(Duration::zero()), report.time); }

    bool Diverge(std::unique_lock<std::mutex>& lock, const std::string& line)
    {
        m_gone = true;
        m_diverged = true;
        lock.unlock();
        m_onDivergence(line);
        return false;
    }

    const Recording m_recording;
    const std::vector<std::uint8_t> m_descriptor;
    const ReplayHost::DivergenceHandler m_onDivergence;

    mutable std::mutex m_mutex;
    std::optional<Duration> m_origin;
    std::size_t m_next = 0;     // the recorded report due
    std::size_t m_written = 0;  // recorded writes played
    bool m_gone = false;
    bool m_diverged = false;
    const void* m_claimant = nullptr;
};

namespace {

class ReplayConnection final : public win32::HidConnection {
public:
    explicit ReplayConnection(std::shared_ptr<ReplayDevice> device) : m_device(std::move(device)) {}
    ~ReplayConnection() override { m_device->Release(this); }
    ReplayConnection(const ReplayConnection&) = delete;
    ReplayConnection& operator=(const ReplayConnection&) = delete;

    std::optional<win32::HidId> Id() override { return win32::HidId{kUsbBus, kPelmarkVendorId, kPelmarkProductId}; }
    std::optional<std::vector<std::uint8_t>> ReportDescriptor() override { return m_device->Descriptor(); }
    bool Simulated() const override { return true; }
    bool Claim() override { return m_device->Claim(this); }
    bool Write(std::span<const std::uint8_t> report) override { return m_device->Write(report); }

    win32::ReadOutcome Read(std::span<std::uint8_t> report, std::size_t& length, Duration timeout) override
    {
        return m_device->Read(report, length, timeout);
    }

private:
    std::shared_ptr<ReplayDevice> m_device;
};

}  // namespace

ReplayHost::ReplayHost(Recording recording, DivergenceHandler onDivergence)
    : m_device(std::make_shared<ReplayDevice>(std::move(recording), std::move(onDivergence)))
{
}

std::vector<std::string> ReplayHost::Enumerate()
{
    if (!m_device->Present())
        return {};
    return {kPath};
}

std::unique_ptr<win32::HidConnection> ReplayHost::Open(const std::string& path)
{
    if (path != kPath || !m_device->Present())
        return nullptr;
    return std::make_unique<ReplayConnection>(m_device);
}

std::optional<std::string> ReplayHost::Unplayed() const { return m_device->Unplayed(); }

}  // namespace sim
