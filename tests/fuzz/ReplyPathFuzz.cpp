// A device that sends anything: any report descriptor, and reads that bring any outcome, length
// and bytes. Through our Windows layer and the slot into IsUploadReply and ReplyStatus, nothing
// reads or writes past a buffer, and a read never lands in the caller's buffer beyond the whole
// input report the slot announced.

#include "FuzzInput.h"

#include "HidDevice.h"
#include "MessageBox.h"
#include "UploadMessages.h"

#include "Clock.h"
#include "HidHost.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kPath = "fuzz:hidraw0";
constexpr std::uint8_t kGuard = 0xA5;
constexpr std::size_t kGuardBytes = 64;
constexpr int kReads = 8;

class FuzzConnection final : public win32::HidConnection {
public:
    FuzzConnection(std::vector<std::uint8_t> descriptor, FuzzInput& input)
        : m_descriptor(std::move(descriptor)), m_input(input)
    {
    }

    std::optional<win32::HidId> Id() override { return win32::HidId{3, UPLOAD_VENDOR_ID, UPLOAD_PRODUCT_ID}; }
    std::optional<std::vector<std::uint8_t>> ReportDescriptor() override { return m_descriptor; }
    bool Claim() override { return true; }
    bool Write(std::span<const std::uint8_t>) override { return (m_input.Byte() & 0x0F) != 0; }

    win32::ReadOutcome Read(std::span<std::uint8_t> report, std::size_t& length, win32::Clock::Duration) override
    {
        const std::uint8_t outcome = m_input.Byte();
        if (outcome % 3 == 1)
            return win32::ReadOutcome::TimedOut;
        if (outcome % 3 == 2)
            return win32::ReadOutcome::Failed;
        // A host may hand over any length up to the span, never more.
        const auto bytes = m_input.Bytes(m_input.Word() % (report.size() + 1));
        std::copy(bytes.begin(), bytes.end(), report.begin());
        length = bytes.size();
        return win32::ReadOutcome::Report;
    }

private:
    std::vector<std::uint8_t> m_descriptor;
    FuzzInput& m_input;
};

class FuzzHost final : public win32::HidHost {
public:
    FuzzHost(std::vector<std::uint8_t> descriptor, FuzzInput& input) : m_descriptor(std::move(descriptor)), m_input(input) {}

    std::vector<std::string> Enumerate() override { return {kPath}; }
    std::unique_ptr<win32::HidConnection> Open(const std::string& path) override
    {
        if (path != kPath)
            return nullptr;
        return std::make_unique<FuzzConnection>(m_descriptor, m_input);
    }

private:
    std::vector<std::uint8_t> m_descriptor;
    FuzzInput& m_input;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const auto descriptor = input.Bytes(input.Word() % 512);
    win32::VirtualClock clock;
    win32::ScopedClock useClock(clock);
    win32::ScopedHidHost useHost(
        std::make_shared<FuzzHost>(std::vector<std::uint8_t>(descriptor.begin(), descriptor.end()), input));
    const auto previous = framework::SetMessageBoxHandler([](LPCTSTR, UINT) { return IDOK; });

    CHidDevice slot;
    if (slot.Open(0)) {
        // Sized as the engine sizes its message buffer, with a guard behind it.
        const std::size_t reportBytes = std::max<std::size_t>(
            {slot.InputReportByteLength(), slot.OutputReportByteLength(), UPLOAD_REPORT_BYTES});
        std::vector<std::uint8_t> buffer(reportBytes + kGuardBytes, kGuard);
        for (int i = 0; i < kReads; ++i) {
            BuildUploadMessage(buffer.data(), CMD_QUERY_STATUS, nullptr, 0);
            slot.WriteReport(buffer.data());
            std::memset(buffer.data(), 0, REPLY_READ_BYTES);
            slot.ReadReport(buffer.data());
            if (IsUploadReply(buffer.data()))
                ReplyStatus(buffer.data());
            for (std::size_t g = reportBytes; g < buffer.size(); ++g)
                if (buffer[g] != kGuard)
                    std::abort();
        }
        slot.Close();
    }
    framework::SetMessageBoxHandler(previous);
    return 0;
}
