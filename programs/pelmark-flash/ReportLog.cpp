#include "ReportLog.h"

#include "FirmwareImage.h"
#include "FirmwareUploader.h"
#include "FlashTexts.h"
#include "ProcessGuard.h"
#include "ReportDescriptor.h"
#include "UploadMessages.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

class LoggingConnection final : public win32::HidConnection {
public:
    LoggingConnection(std::unique_ptr<win32::HidConnection> inner, std::shared_ptr<ReportLog> log, RunWatch& watch)
        : m_inner(std::move(inner)), m_log(std::move(log)), m_watch(watch), m_layout(m_inner->Layout())
    {
    }

    std::optional<win32::HidId> Id() override { return m_inner->Id(); }
    std::optional<std::vector<std::uint8_t>> ReportDescriptor() override { return m_inner->ReportDescriptor(); }
    std::optional<win32::ReportLayout> Layout() override { return m_layout; }
    bool Simulated() const override { return m_inner->Simulated(); }
    bool Claim() override { return m_inner->Claim(); }
    std::optional<long> Holder() override { return m_inner->Holder(); }
    ClaimView LookAtClaim() override { return m_inner->LookAtClaim(); }
    std::optional<win32::InterfacePlace> Place() override { return m_inner->Place(); }

    bool Write(std::span<const std::uint8_t> report) override
    {
        OfferingReport();
        const bool written = m_inner->Write(report);
        ReportOffered(written);
        if (m_log)
            written ? m_log->Out(report, m_layout) : m_log->Lost(report, m_layout);
        Watch(report, written);
        return written;
    }

    win32::ReadOutcome Read(std::span<std::uint8_t> report, std::size_t& length,
                            win32::Clock::Duration timeout) override
    {
        const win32::ReadOutcome outcome = m_inner->Read(report, length, timeout);
        if (!m_log)
            return outcome;
        switch (outcome) {
        case win32::ReadOutcome::Report:
            m_log->In(Delivered(report.first(length)), m_layout);
            break;
        case win32::ReadOutcome::TimedOut:
            // A read starts with a look that does not wait; only the wait that follows it ends
            // the read.
            if (timeout != win32::Clock::Duration::zero())
                m_log->InTimeout(m_layout);
            break;
        case win32::ReadOutcome::Failed:
            m_log->InTimeout(m_layout);
            break;
        }
        return outcome;
    }

private:
    void Watch(std::span<const std::uint8_t> report, bool written)
    {
        if (!written && !m_watch.stoppedAtPercent)
            m_watch.stoppedAtPercent = std::min(PROGRESS_DONE, m_watch.barPercent * PROGRESS_DONE / static_cast<int>(PROGRESS_DATA_SPAN));
        const int command = report.size() > SYSEX_HEADER_BYTES ? report[SYSEX_HEADER_BYTES] : -1;
        if (written && command == CMD_DATA_END)
            m_watch.dataEndTaken = true;
        if (!written && command == CMD_FINISH)
            m_watch.finishLost = true;
    }

    // What the layer hands the engine: the report ID 0 in front for a device without numbered
    // reports, and zeros to the whole input report length.
    std::vector<std::uint8_t> Delivered(std::span<const std::uint8_t> read) const
    {
        const std::size_t idBytes = m_layout && m_layout->numbered ? 0 : 1;
        std::vector<std::uint8_t> buffer(std::max<std::size_t>(idBytes + read.size(), m_layout ? m_layout->inputBytes : 0), 0);
        std::copy(read.begin(), read.end(), buffer.begin() + static_cast<std::ptrdiff_t>(idBytes));
        return buffer;
    }

    std::unique_ptr<win32::HidConnection> m_inner;
    std::shared_ptr<ReportLog> m_log;
    RunWatch& m_watch;
    std::optional<win32::ReportLayout> m_layout;
};

}  // namespace

void ReportLog::Start()
{
    std::lock_guard lock(m_mutex);
    if (!m_origin)
        m_origin = win32::CurrentClock().Now();
}

void ReportLog::Out(std::span<const std::uint8_t> report, const std::optional<win32::ReportLayout>& layout)
{
    Line("out", report, nullptr, layout);
}

void ReportLog::Lost(std::span<const std::uint8_t> report, const std::optional<win32::ReportLayout>& layout)
{
    Line("lost", report, nullptr, layout);
}

void ReportLog::In(std::span<const std::uint8_t> report, const std::optional<win32::ReportLayout>& layout)
{
    Line("in", report, nullptr, layout);
}

void ReportLog::InTimeout(const std::optional<win32::ReportLayout>& layout) { Line("in", {}, "timeout", layout); }

void ReportLog::Line(const char* direction, std::span<const std::uint8_t> bytes, const char* text,
                     const std::optional<win32::ReportLayout>& layout)
{
    std::lock_guard lock(m_mutex);
    if (!m_headerWritten) {
        const win32::ReportLayout lengths = layout.value_or(win32::ReportLayout{});
        std::string header = "# pelmark-flash ";
        header += m_version;
        header += " image ";
        header += g_FirmwareImageSha256;
        header += " input ";
        header += std::to_string(lengths.inputBytes);
        header += " output ";
        header += std::to_string(lengths.outputBytes);
        header += '\n';
        Put(header);
        m_headerWritten = true;
    }
    const win32::Clock::Duration now = win32::CurrentClock().Now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_origin.value_or(now)).count();
    std::string& line = m_line;
    line = std::to_string(ms) + " " + direction + " ";
    if (text)
        line += text;
    // Reports can be kilobytes long: the digits go straight into place.
    std::size_t at = line.size();
    line.resize(at + 2 * bytes.size() + 1);
    for (const std::uint8_t byte : bytes) {
        line[at++] = kHexDigits[byte >> 4];
        line[at++] = kHexDigits[byte & 0xF];
    }
    line[at] = '\n';
    Put(line);
}

void ReportLog::Put(const std::string& text)
{
    // A buffered write can fail after fwrite has taken the line; the stream's error flag tells.
    if (m_file && (std::fwrite(text.data(), 1, text.size(), m_file) != text.size() || std::ferror(m_file)))
        Failed();
}

void ReportLog::Close()
{
    std::lock_guard lock(m_mutex);
    if (!m_file)
        return;
    const bool flushed = std::fflush(m_file) == 0 && !std::ferror(m_file);
    if (std::fclose(m_file) != 0 || !flushed)
        Failed();
    m_file = nullptr;
}

bool ReportLog::Whole() const
{
    std::lock_guard lock(m_mutex);
    return !m_failed;
}

void ReportLog::Failed()
{
    // Once: a full disk fails every line after the first.
    if (m_failed)
        return;
    m_failed = true;
    std::fprintf(stderr, "%s: cannot write the log %s (%s); the upload goes on, its log is incomplete\n", PROGRAM_NAME,
                 m_name.c_str(), std::strerror(errno));
}

std::vector<std::string> LoggingHidHost::Enumerate()
{
    // The slot's search begins with the enumeration: the log's time starts there.
    if (m_log)
        m_log->Start();
    return m_inner->Enumerate();
}

std::unique_ptr<win32::HidConnection> LoggingHidHost::Open(const std::string& path)
{
    auto connection = m_inner->Open(path);
    if (!connection)
        return nullptr;
    return std::make_unique<LoggingConnection>(std::move(connection), m_log, m_watch);
}
