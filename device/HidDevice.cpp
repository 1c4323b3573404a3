#include "HidDevice.h"

#include "MessageBox.h"
#include "SimulatedInterface.h"

#include <cstdlib>

// The slot is written against the Windows operations, by their own names.
using namespace win32::api;

namespace {

constexpr DWORD kAccess = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;

}  // namespace

CHidDevice::CHidDevice()
    : m_index(0),
      m_isOpen(false),
      m_hDevice(INVALID_HANDLE_VALUE),
      m_hDevInfo(INVALID_HANDLE_VALUE),
      m_hOverlappedDevice(INVALID_HANDLE_VALUE),
      m_caps{},
      m_pDetail(nullptr),
      m_hidGuid{},
      m_detailSize(0),
      m_detailSizeReturned(0),
      m_hEvent(nullptr),
      m_overlapped{}
{
}

bool CHidDevice::Open(int index)
{
    m_index = index;
    if (m_isOpen)
        Close();
    if (!FindDevice()) {
        m_isOpen = false;
        return false;
    }
    Sleep(HID_OPEN_PAUSE_MS);
    m_isOpen = true;
    return true;
}

bool CHidDevice::IsSimulated() const { return m_isOpen && win32::IsSimulatedInterface(m_hDevice); }

void CHidDevice::Close()
{
    Sleep(HID_CLOSE_PAUSE_MS);
    CloseHandles();
}

bool CHidDevice::FindDevice()
{
    m_pDetail = nullptr;
    m_detailSize = 0;
    m_hDevice = INVALID_HANDLE_VALUE;

    HidD_GetHidGuid(&m_hidGuid);
    m_hDevInfo = SetupDiGetClassDevsA(&m_hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (m_hDevInfo == INVALID_HANDLE_VALUE)
        return false;

    bool found = false;
    for (DWORD member = 0; !found; ++member) {
        SP_DEVICE_INTERFACE_DATA interfaceData{};
        interfaceData.cbSize = sizeof interfaceData;
        if (!SetupDiEnumDeviceInterfaces(m_hDevInfo, nullptr, &m_hidGuid, member, &interfaceData))
            break;

        m_detailSize = 0;
        SetupDiGetDeviceInterfaceDetailA(m_hDevInfo, &interfaceData, nullptr, 0, &m_detailSize, nullptr);
        if (m_detailSize < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A))
            continue;
        m_pDetail = static_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_A>(std::malloc(m_detailSize));
        if (!m_pDetail)
            continue;
        m_pDetail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
        if (SetupDiGetDeviceInterfaceDetailA(m_hDevInfo, &interfaceData, m_pDetail, m_detailSize,
                                             &m_detailSizeReturned, nullptr) &&
            (m_path.empty() || m_path == m_pDetail->DevicePath)) {
            m_hDevice = CreateFileA(m_pDetail->DevicePath, kAccess, kShare, nullptr, OPEN_EXISTING, 0, nullptr);
        }
        if (m_hDevice != INVALID_HANDLE_VALUE) {
            HIDD_ATTRIBUTES attributes{};
            attributes.Size = sizeof attributes;
            const bool matches = HidD_GetAttributes(m_hDevice, &attributes) &&
                                 attributes.VendorID == UPLOAD_VENDOR_ID && attributes.ProductID == UPLOAD_PRODUCT_ID;
            if (matches) {
                // Open from here on, so that CloseHandles releases whatever a failed step leaves.
                m_isOpen = true;
                found = ReadCaps() && m_caps.OutputReportByteLength >= HID_MIN_OUTPUT_REPORT_BYTES &&
                        m_caps.InputReportByteLength >= HID_MIN_INPUT_REPORT_BYTES && OpenOverlapped();
                if (!found)
                    CloseHandles();
            } else {
                CloseHandle(m_hDevice);
            }
            if (!found)
                m_hDevice = INVALID_HANDLE_VALUE;
        }
        std::free(m_pDetail);
        m_pDetail = nullptr;
    }

    SetupDiDestroyDeviceInfoList(m_hDevInfo);
    m_hDevInfo = INVALID_HANDLE_VALUE;
    return found;
}

bool CHidDevice::ReadCaps()
{
    PHIDP_PREPARSED_DATA preparsed = nullptr;
    if (!HidD_GetPreparsedData(m_hDevice, &preparsed))
        return false;
    const bool read = HidP_GetCaps(preparsed, &m_caps) == HIDP_STATUS_SUCCESS;
    HidD_FreePreparsedData(preparsed);
    return read;
}

bool CHidDevice::OpenOverlapped()
{
    m_hOverlappedDevice =
        CreateFileA(m_pDetail->DevicePath, kAccess, kShare, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (m_hOverlappedDevice == INVALID_HANDLE_VALUE)
        return false;
    m_hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!m_hEvent)
        return false;
    m_overlapped = OVERLAPPED{};
    m_overlapped.hEvent = m_hEvent;
    return true;
}

void CHidDevice::CloseHandles()
{
    if (m_isOpen) {
        for (HANDLE* handle : {&m_hOverlappedDevice, &m_hDevice}) {
            if (*handle != INVALID_HANDLE_VALUE) {
                CancelIo(*handle);
                CloseHandle(*handle);
                *handle = INVALID_HANDLE_VALUE;
            }
        }
        if (m_hEvent) {
            CloseHandle(m_hEvent);
            m_hEvent = nullptr;
        }
    }
    m_isOpen = false;
}

void CHidDevice::WriteReport(const BYTE* buffer)
{
    m_lastWriteTaken = false;
    if (!m_isOpen)
        return;
    DWORD written = 0;
    // A write the platform refuses at once is finished: no event will come for it.
    if (!WriteFile(m_hDevice, buffer, m_caps.OutputReportByteLength, &written, &m_overlapped))
        return;
    if (WaitForSingleObject(m_hEvent, HID_IO_WAIT_MS) == WAIT_OBJECT_0) {
        m_lastWriteTaken = true;
        m_overlapped.Internal = 0;
        m_overlapped.InternalHigh = 0;
        m_overlapped.Offset = 0;
        m_overlapped.OffsetHigh = 0;
    }
}

void CHidDevice::ReadReport(BYTE* buffer)
{
    const bool started =
        ReadFile(m_hOverlappedDevice, buffer, m_caps.InputReportByteLength, nullptr, &m_overlapped) ||
        GetLastError() == ERROR_IO_PENDING;
    const DWORD wait = WaitForSingleObject(m_hEvent, HID_IO_WAIT_MS);
    if (wait != WAIT_OBJECT_0 && started) {
        // The cancelled read signals the event once it has settled; only then is the buffer ours.
        // No wait of the slot is without a bound, this one neither.
        CancelIo(m_hOverlappedDevice);
        WaitForSingleObject(m_hEvent, HID_CANCEL_SETTLE_MS);
    }
    ResetEvent(m_hEvent);
    if (wait == WAIT_OBJECT_0)
        return;
    if (wait == WAIT_TIMEOUT)
        AfxMessageBox(HID_READ_TIMEOUT_TEXT, MB_OK, 0);
    Sleep(HID_READ_FAILED_PAUSE_MS);
}
