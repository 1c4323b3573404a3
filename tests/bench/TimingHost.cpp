/*
 * Wraps each connection the inner host opens in one that forwards its calls, with Write first
 * adding the time and command byte to a list the host's connections share.
 */
#include "TimingHost.h"

#include "UploadMessages.h"

class TimingConnection final : public win32::HidConnection {
public:
    TimingConnection(TimingHost& host, std::unique_ptr<win32::HidConnection> inner)
        : m_host(host), m_inner(std::move(inner))
    {
    }

    std::optional<win32::HidId> Id() override { return m_inner->Id(); }
    std::optional<std::vector<std::uint8_t>> ReportDescriptor() override { return m_inner->ReportDescriptor(); }
    bool Claim() override { return m_inner->Claim(); }
    std::optional<long> Holder() override { return m_inner->Holder(); }
    bool Simulated() const override { return m_inner->Simulated(); }

    bool Write(std::span<const std::uint8_t> report) override
    {
        // Noted before the inner write, so the stamp leaves out the device's own time and a failed
        // write is listed too. A report with no byte after its header counts as command 0.
        m_host.Note(report.size() > SYSEX_HEADER_BYTES ? report[SYSEX_HEADER_BYTES] : 0);
        return m_inner->Write(report);
    }

    win32::ReadOutcome Read(std::span<std::uint8_t> report, std::size_t& length, win32::Clock::Duration timeout) override
    {
        return m_inner->Read(report, length, timeout);
    }

private:
    // A plain reference: the host must outlive its connections.
    TimingHost& m_host;
    std::unique_ptr<win32::HidConnection> m_inner;
};

std::unique_ptr<win32::HidConnection> TimingHost::Open(const std::string& path)
{
    auto inner = m_inner->Open(path);
    if (!inner)
        return nullptr;
    return std::make_unique<TimingConnection>(*this, std::move(inner));
}

std::vector<TimingHost::Write> TimingHost::Writes() const
{
    std::lock_guard lock(m_mutex);
    return m_writes;
}

void TimingHost::Note(std::uint8_t command)
{
    // Read before locking, so waiting while Writes copies the list doesn't delay the stamp.
    const auto at = std::chrono::steady_clock::now();
    std::lock_guard lock(m_mutex);
    m_writes.push_back({at, command});
}
