#pragma once
// The HID device slot: finds the first present Pelmark on the installed HID host, opens it twice
// (the first connection claimed for the run and used for identity, capabilities and writes, the
// second for reads), writes single output reports and reads single input reports with a wait of
// at most 500 ms.

#include "HidHost.h"
#include "WinTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr int MAX_HID_DEVICES = 127;
inline constexpr USHORT UPLOAD_VENDOR_ID = 0x1220;
inline constexpr USHORT UPLOAD_PRODUCT_ID = 0x0004;

// A device whose reports cannot carry the longest upload message (a full data message) or a whole
// status reply (through the 24-bit status word) is passed over, report ID byte included.
inline constexpr USHORT HID_MIN_OUTPUT_REPORT_BYTES = 38;
inline constexpr USHORT HID_MIN_INPUT_REPORT_BYTES = 12;

// The one rule for what a slot takes, whoever asks: a Pelmark's identity, and reports long enough
// for an upload.
inline constexpr bool IsPelmarkId(USHORT vendor, USHORT product)
{
    return vendor == UPLOAD_VENDOR_ID && product == UPLOAD_PRODUCT_ID;
}
inline constexpr bool ReportsCarryUpload(USHORT inputBytes, USHORT outputBytes)
{
    return outputBytes >= HID_MIN_OUTPUT_REPORT_BYTES && inputBytes >= HID_MIN_INPUT_REPORT_BYTES;
}

inline constexpr DWORD HID_OPEN_PAUSE_MS = 100;
inline constexpr DWORD HID_CLOSE_PAUSE_MS = 100;
inline constexpr DWORD HID_IO_WAIT_MS = 500;
inline constexpr DWORD HID_READ_FAILED_PAUSE_MS = 20;
// What the user is told of a read that brought no report in time.
inline constexpr const char* HID_READ_TIMEOUT_TEXT = "USB Connection Timed Out";

class CHidDevice {
public:
    CHidDevice();
    CHidDevice(const CHidDevice&) = delete;
    CHidDevice& operator=(const CHidDevice&) = delete;

    bool Open(int index);
    // From the next Open on, only the interface at `path` is taken; empty: the first Pelmark.
    void SelectPath(std::string path) { m_path = std::move(path); }
    // Called, on the reading thread, when a read brings no report within its wait; the read goes
    // on once it returns, so it holds the reader while the user is told.
    void SetReadTimeoutNotice(std::function<void()> notice) { m_readTimedOut = std::move(notice); }
    void Close();
    // Sends OutputReportByteLength() bytes from `buffer`; nothing on a closed slot.
    void WriteReport(const BYTE* buffer);
    // Whether the device took the last report written: no refusal, and done within the wait.
    bool LastWriteTaken() const { return m_lastWriteTaken; }
    // Places one input report, InputReportByteLength() bytes, in `buffer`, or gives up after 500 ms.
    void ReadReport(BYTE* buffer);

    bool IsOpen() const { return m_isOpen; }
    // Whether the open device is a simulated one (false while closed).
    bool IsSimulated() const { return m_isOpen && m_hDevice->Simulated(); }
    // The open device's report lengths, report ID byte included (0 while closed): a caller's report
    // buffer holds at least both.
    USHORT InputReportByteLength() const { return m_isOpen ? m_caps.inputBytes : 0; }
    USHORT OutputReportByteLength() const { return m_isOpen ? m_caps.outputBytes : 0; }

private:
    bool FindDevice();
    // The first connection on `path`, claimed for this slot alone; nothing when the interface
    // does not open or another run holds it.
    std::unique_ptr<win32::HidConnection> OpenClaimed(const std::string& path);
    bool OpenOverlapped(const std::string& path);
    void CloseHandles();
    // The read's wait ran out without a report: the user is told, then a short pause.
    void ReadTimedOut();

    int m_index;
    std::string m_path;
    std::function<void()> m_readTimedOut;
    bool m_isOpen;
    bool m_lastWriteTaken = false;
    std::unique_ptr<win32::HidConnection> m_hDevice;
    std::unique_ptr<win32::HidConnection> m_hOverlappedDevice;
    win32::ReportLayout m_caps;
    // The layout reads go by, as the second connection tells it.
    win32::ReportLayout m_readLayout;
    // A report was lost on this connection: the device can no longer hold a whole image, so every
    // later transfer fails at once.
    bool m_broken;
    std::vector<std::uint8_t> m_report;  // one whole input report, report ID byte first
};
