// The real HID host on Windows: interfaces from SetupAPI, identity and report lengths from the HID
// library, reports through overlapped file I/O. This file alone sees the SDK's declarations; the
// layer above it keeps its own, so the slot meets the same handles, events and clock on every
// platform, and a simulated host can stand in for this one.

#include "HidHost.h"

#include <windows.h>
extern "C" {
#include <hidsdi.h>
#include <setupapi.h>
}

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace win32 {

namespace {

// Windows fails a USB interrupt write that the device does not take within about this long.
constexpr DWORD kWriteTimeoutMs = 5000;

// The share mode lets other programs see the interface while we hold it, as the slot's own opens do.
constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
// How long a cancelled transfer may take to settle before the connection is given up as broken.
constexpr DWORD kCancelSettleMs = 500;
// The claims of all sessions meet in the global namespace, as the interface itself is shared.
constexpr const char* kClaimPrefix = "Global\\OstrelUploadUtil-HidClaim-";

// A USB string descriptor holds at most 126 UTF-16 units; one more ends it.
constexpr std::size_t kSerialChars = 127;

class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~Handle()
    {
        if (valid())
            CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool valid() const { return m_handle && m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

DWORD WaitMilliseconds(Clock::Duration timeout)
{
    if (timeout == Clock::Duration::max())
        return INFINITE;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(timeout, Clock::Duration::zero())).count();
    return static_cast<DWORD>(std::min<long long>(ms, INFINITE - 1));
}

// Starts an overlapped transfer's wait: TRUE when it completed or is under way.
bool Started(BOOL result) { return result || GetLastError() == ERROR_IO_PENDING; }

// The name of the claim on an interface: its path, which names hold no backslash in, folded to
// one case as Windows compares paths.
std::string ClaimName(const std::string& path)
{
    std::string name = kClaimPrefix;
    for (const char c : path)
        name += c == '\\' ? '#' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.substr(0, MAX_PATH);
}

// Waits for an overlapped transfer; on time-out it is cancelled and waited for, within a bound, so
// that the buffer is ours again. A transfer that completes while being cancelled still counts.
// `settled` is false when the cancel did not settle in time: the transfer may still land.
bool Finish(HANDLE file, OVERLAPPED& overlapped, DWORD timeoutMs, DWORD& transferred, bool& timedOut, bool& settled)
{
    settled = true;
    timedOut = WaitForSingleObject(overlapped.hEvent, timeoutMs) == WAIT_TIMEOUT;
    if (timedOut) {
        CancelIo(file);
        settled = WaitForSingleObject(overlapped.hEvent, kCancelSettleMs) == WAIT_OBJECT_0;
        if (!settled)
            return false;
    }
    if (GetOverlappedResult(file, &overlapped, &transferred, FALSE)) {
        timedOut = false;
        return true;
    }
    return false;
}

class WindowsConnection final : public HidConnection {
public:
    WindowsConnection(HANDLE file, std::string path, std::optional<HidId> id, std::optional<ReportLayout> layout)
        : m_file(file), m_readEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          m_writeEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_path(std::move(path)), m_id(id), m_layout(layout)
    {
        if (m_layout)
            m_buffer.resize(m_layout->inputBytes);
    }

    bool valid() const { return m_file.valid() && m_readEvent.valid() && m_writeEvent.valid(); }

    std::optional<HidId> Id() override { return m_id; }
    std::optional<std::vector<std::uint8_t>> ReportDescriptor() override { return std::nullopt; }
    std::optional<ReportLayout> Layout() override { return m_layout; }

    // A named mutex that exists while a connection holds it: whoever creates it first has the
    // interface, until its handle closes (also when its process ends).
    bool Claim() override
    {
        if (m_claim)
            return true;
        const HANDLE claim = CreateMutexA(nullptr, FALSE, ClaimName(m_path).c_str());
        const bool held = GetLastError() == ERROR_ALREADY_EXISTS;
        if (!claim)
            return false;
        if (held) {
            CloseHandle(claim);
            return false;
        }
        m_claim.emplace(claim);
        return true;
    }

    bool Write(std::span<const std::uint8_t> report) override
    {
        if (!m_settled)
            return false;
        // Our own copy, and a record that outlives the call: a write whose cancel does not
        // settle may still read them.
        m_writeBuffer.assign(report.begin(), report.end());
        m_writeOverlapped = OVERLAPPED{};
        m_writeOverlapped.hEvent = m_writeEvent.get();
        ResetEvent(m_writeOverlapped.hEvent);
        if (!Started(WriteFile(m_file.get(), m_writeBuffer.data(), static_cast<DWORD>(m_writeBuffer.size()), nullptr,
                               &m_writeOverlapped)))
            return false;
        DWORD written = 0;
        bool timedOut = false;
        return Finish(m_file.get(), m_writeOverlapped, kWriteTimeoutMs, written, timedOut, m_settled) &&
               written == report.size();
    }

    ReadOutcome Read(std::span<std::uint8_t> report, std::size_t& length, Clock::Duration timeout) override
    {
        length = 0;
        if (m_buffer.empty() || !m_settled)
            return ReadOutcome::Failed;
        m_readOverlapped = OVERLAPPED{};
        m_readOverlapped.hEvent = m_readEvent.get();
        ResetEvent(m_readOverlapped.hEvent);
        if (!Started(ReadFile(m_file.get(), m_buffer.data(), static_cast<DWORD>(m_buffer.size()), nullptr,
                              &m_readOverlapped)))
            return ReadOutcome::Failed;
        DWORD received = 0;
        bool timedOut = false;
        if (!Finish(m_file.get(), m_readOverlapped, WaitMilliseconds(timeout), received, timedOut, m_settled))
            return timedOut && m_settled ? ReadOutcome::TimedOut : ReadOutcome::Failed;
        length = std::min<std::size_t>(received, report.size());
        std::copy_n(m_buffer.begin(), length, report.begin());
        return ReadOutcome::Report;
    }

private:
    Handle m_file;
    Handle m_readEvent;
    Handle m_writeEvent;
    std::optional<Handle> m_claim;
    std::string m_path;
    std::optional<HidId> m_id;
    std::optional<ReportLayout> m_layout;
    std::vector<std::uint8_t> m_buffer;
    std::vector<std::uint8_t> m_writeBuffer;
    OVERLAPPED m_readOverlapped{};
    OVERLAPPED m_writeOverlapped{};
    // False once a cancelled transfer has not settled: nothing more goes through this connection.
    bool m_settled = true;
};

std::optional<ReportLayout> ReadLayout(HANDLE file)
{
    PHIDP_PREPARSED_DATA preparsed = nullptr;
    if (!HidD_GetPreparsedData(file, &preparsed))
        return std::nullopt;
    HIDP_CAPS caps{};
    const bool read = HidP_GetCaps(preparsed, &caps) == HIDP_STATUS_SUCCESS;
    HidD_FreePreparsedData(preparsed);
    if (!read)
        return std::nullopt;
    // Windows hands every read over with its report ID byte first (0 for a device without
    // numbered reports), which is how the slot takes a numbered device's reads.
    return ReportLayout{caps.InputReportByteLength, caps.OutputReportByteLength, caps.FeatureReportByteLength, true};
}

class WindowsHidHost final : public HidHost {
public:
    std::vector<std::string> Enumerate() override
    {
        std::vector<std::string> paths;
        GUID hidGuid;
        HidD_GetHidGuid(&hidGuid);
        const HDEVINFO set = SetupDiGetClassDevsA(&hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
        if (set == INVALID_HANDLE_VALUE)
            return paths;
        for (DWORD member = 0;; ++member) {
            SP_DEVICE_INTERFACE_DATA interfaceData{};
            interfaceData.cbSize = sizeof interfaceData;
            if (!SetupDiEnumDeviceInterfaces(set, nullptr, &hidGuid, member, &interfaceData))
                break;
            DWORD size = 0;
            SetupDiGetDeviceInterfaceDetailA(set, &interfaceData, nullptr, 0, &size, nullptr);
            if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A))
                continue;
            // Held in 8-byte units, so the detail structure is aligned however long its path is.
            std::vector<std::uint64_t> storage((size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
            auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_A>(storage.data());
            detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
            if (SetupDiGetDeviceInterfaceDetailA(set, &interfaceData, detail, size, nullptr, nullptr))
                paths.emplace_back(detail->DevicePath);
        }
        SetupDiDestroyDeviceInfoList(set);
        return paths;
    }

    // The serial number, through a handle without read or write access, which opens even while
    // another program holds the device; Windows gives no physical path this cheaply.
    InterfacePlace Place(const std::string& path) override
    {
        InterfacePlace place;
        const Handle file(CreateFileA(path.c_str(), 0, kShare, nullptr, OPEN_EXISTING, 0, nullptr));
        wchar_t serial[kSerialChars] = {};
        if (!file.valid() || !HidD_GetSerialNumberString(file.get(), serial, sizeof serial - sizeof serial[0]))
            return place;
        char text[kSerialChars * 4] = {};
        const int length = WideCharToMultiByte(CP_UTF8, 0, serial, -1, text, sizeof text, nullptr, nullptr);
        if (length > 1)
            place.serial.assign(text, static_cast<std::size_t>(length - 1));
        return place;
    }

    std::unique_ptr<HidConnection> Open(const std::string& path) override
    {
        const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShare, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OVERLAPPED, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return nullptr;
        std::optional<HidId> id;
        HIDD_ATTRIBUTES attributes{};
        attributes.Size = sizeof attributes;
        if (HidD_GetAttributes(file, &attributes))
            id = HidId{0, attributes.VendorID, attributes.ProductID};
        auto connection = std::make_unique<WindowsConnection>(file, path, id, ReadLayout(file));
        if (!connection->valid())
            return nullptr;
        return connection;
    }
};

}  // namespace

std::shared_ptr<HidHost> MakeSystemHidHost() { return std::make_shared<WindowsHidHost>(); }

}  // namespace win32
