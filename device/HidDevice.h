#pragma once
// The HID device slot: finds the first present Pelmark, opens it twice (writes on a synchronous
// handle, reads on an overlapped one), writes single output reports and reads single input
// reports with a wait of at most 500 ms.

#include "Win32Api.h"

#include <string>

inline constexpr int MAX_HID_DEVICES = 127;
inline constexpr USHORT UPLOAD_VENDOR_ID = 0x1220;
inline constexpr USHORT UPLOAD_PRODUCT_ID = 0x0004;

// A device whose reports cannot carry the longest upload message (a full data message) or a whole
// status reply (through the 24-bit status word) is passed over, report ID byte included.
inline constexpr USHORT HID_MIN_OUTPUT_REPORT_BYTES = 38;
inline constexpr USHORT HID_MIN_INPUT_REPORT_BYTES = 12;

inline constexpr DWORD HID_OPEN_PAUSE_MS = 100;
inline constexpr DWORD HID_CLOSE_PAUSE_MS = 100;
inline constexpr DWORD HID_IO_WAIT_MS = 500;
inline constexpr DWORD HID_READ_FAILED_PAUSE_MS = 20;
inline constexpr DWORD HID_CANCEL_SETTLE_MS = 500;
inline constexpr const char* HID_READ_TIMEOUT_TEXT = "USB Connection Timed Out";

class CHidDevice {
public:
    CHidDevice();
    CHidDevice(const CHidDevice&) = delete;
    CHidDevice& operator=(const CHidDevice&) = delete;

    bool Open(int index);
    // From the next Open on, only the interface at `path` is taken; empty: the first Pelmark.
    void SelectPath(std::string path) { m_path = std::move(path); }
    void Close();
    // Sends OutputReportByteLength() bytes from `buffer`; nothing on a closed slot.
    void WriteReport(const BYTE* buffer);
    // Whether the device took the last report written: no refusal, and done within the wait.
    bool LastWriteTaken() const { return m_lastWriteTaken; }
    // Places one input report, InputReportByteLength() bytes, in `buffer`, or gives up after 500 ms.
    void ReadReport(BYTE* buffer);

    bool IsOpen() const { return m_isOpen; }
    // Whether the open device is a simulated one (false while closed).
    bool IsSimulated() const;
    // The open device's report lengths, report ID byte included (0 while closed): a caller's report
    // buffer holds at least both.
    USHORT InputReportByteLength() const { return m_isOpen ? m_caps.InputReportByteLength : 0; }
    USHORT OutputReportByteLength() const { return m_isOpen ? m_caps.OutputReportByteLength : 0; }

private:
    bool FindDevice();
    bool ReadCaps();
    bool OpenOverlapped();
    void CloseHandles();

    int m_index;
    std::string m_path;
    bool m_isOpen;
    bool m_lastWriteTaken = false;
    HANDLE m_hDevice;
    HDEVINFO m_hDevInfo;
    HANDLE m_hOverlappedDevice;
    HIDP_CAPS m_caps;
    PSP_DEVICE_INTERFACE_DETAIL_DATA_A m_pDetail;
    GUID m_hidGuid;
    DWORD m_detailSize;
    DWORD m_detailSizeReturned;
    HANDLE m_hEvent;
    OVERLAPPED m_overlapped;
};
