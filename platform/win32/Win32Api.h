#pragma once
// The Windows HID, device-installation and kernel I/O operations the device slot is written
// against: our declarations, with the SDK's names and layouts, implemented over the HID host seam
// (HidHost.h). The real host is hidraw on Linux and the SDK's SetupAPI, HID and file I/O on
// Windows; tests and the demo install simulated devices in its place on either.

#include "WinTypes.h"

#include <cstdint>

using BOOLEAN = unsigned char;
using NTSTATUS = LONG;
using USAGE = USHORT;
using PDWORD = DWORD*;

// The fields leave no padding, so two values can be compared as 16 raw bytes.
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using LPGUID = GUID*;

// Left incomplete, since it is only passed by pointer; CreateEventA ignores it.
struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Only the fields the slot uses; Offset and OffsetHigh stand where Windows has them.
struct OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    // The event that marks the transfer's completion, and the handle to wait on. The structure has
    // to outlive the transfer.
    HANDLE hEvent;
};
using LPOVERLAPPED = OVERLAPPED*;

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
inline constexpr DWORD OPEN_EXISTING = 3;
// Has the same value as GENERIC_WRITE but belongs in CreateFileA's flags argument, not in access;
// both are DWORDs, so the compiler will not notice a swap.
inline constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000;

// The same bits as WAIT_FAILED below: this one is a time-out passed in, the other a result handed
// back.
inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_GEN_FAILURE = 31;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_NOT_SUPPORTED = 50;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
// The normal end of an enumeration, not a fault.
inline constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
// Comes with a FALSE result from an overlapped transfer that has started and is still running, so
// callers must tell it from real failures.
inline constexpr DWORD ERROR_IO_PENDING = 997;
inline constexpr DWORD ERROR_DEVICE_NOT_CONNECTED = 1167;
inline constexpr DWORD ERROR_INVALID_USER_BUFFER = 1784;

// Device installation.
using HDEVINFO = PVOID;
// Incomplete on purpose: the set calls accept only a null pointer to it.
struct SP_DEVINFO_DATA;
using PSP_DEVINFO_DATA = SP_DEVINFO_DATA*;

inline constexpr DWORD DIGCF_PRESENT = 0x00000002;
inline constexpr DWORD DIGCF_DEVICEINTERFACE = 0x00000010;
inline constexpr DWORD SPINT_ACTIVE = 0x00000001;

struct SP_DEVICE_INTERFACE_DATA {
    // Must be sizeof(SP_DEVICE_INTERFACE_DATA) before both the enumeration and the detail call, or
    // they fail with ERROR_INVALID_USER_BUFFER.
    DWORD cbSize;
    GUID InterfaceClassGuid;
    DWORD Flags;
    // Holds the member's index plus one, written by the enumeration and read by the detail call;
    // callers pass it back unchanged.
    ULONG_PTR Reserved;
};
using PSP_DEVICE_INTERFACE_DATA = SP_DEVICE_INTERFACE_DATA*;

// A header for a longer buffer: the path runs on past DevicePath's single element. Callers
// allocate the size the detail call reports, yet set cbSize to the size of this structure alone.
struct SP_DEVICE_INTERFACE_DETAIL_DATA_A {
    DWORD cbSize;
    CHAR DevicePath[1];
};
using PSP_DEVICE_INTERFACE_DETAIL_DATA_A = SP_DEVICE_INTERFACE_DETAIL_DATA_A*;

// HID.
struct HIDD_ATTRIBUTES {
    ULONG Size;
    USHORT VendorID;
    USHORT ProductID;
    USHORT VersionNumber;
};
using PHIDD_ATTRIBUTES = HIDD_ATTRIBUTES*;

// Opaque to callers, who get it from HidD_GetPreparsedData and give it back to
// HidD_FreePreparsedData.
struct HidpPreparsedData;
using PHIDP_PREPARSED_DATA = HidpPreparsedData*;

// Our parser fills the report lengths; the other counts stay 0.
struct HIDP_CAPS {
    USAGE Usage;
    USAGE UsagePage;
    // The three lengths count the report ID byte, so a 64-byte report gives 65; 0 means there is
    // no report of that kind.
    USHORT InputReportByteLength;
    USHORT OutputReportByteLength;
    USHORT FeatureReportByteLength;
    USHORT Reserved[17];
    USHORT NumberLinkCollectionNodes;
    USHORT NumberInputButtonCaps;
    USHORT NumberInputValueCaps;
    USHORT NumberInputDataIndices;
    USHORT NumberOutputButtonCaps;
    USHORT NumberOutputValueCaps;
    USHORT NumberOutputDataIndices;
    USHORT NumberFeatureButtonCaps;
    USHORT NumberFeatureValueCaps;
    USHORT NumberFeatureDataIndices;
};
using PHIDP_CAPS = HIDP_CAPS*;

// Success is not zero, so results must be compared with this constant rather than tested for
// truth.
inline constexpr NTSTATUS HIDP_STATUS_SUCCESS = 0x00110000;
// The value lies above the range of a signed 32-bit LONG, hence the cast; the result is negative.
inline constexpr NTSTATUS HIDP_STATUS_INVALID_PREPARSED_DATA = static_cast<NTSTATUS>(0xC0110001);

// The operations have a namespace of their own: a Windows program also links kernel32's and the
// HID library's functions of these names, which only the Windows host calls.
namespace win32::api {

void HidD_GetHidGuid(LPGUID hidGuid);
BOOLEAN HidD_GetAttributes(HANDLE device, PHIDD_ATTRIBUTES attributes);
BOOLEAN HidD_GetPreparsedData(HANDLE device, PHIDP_PREPARSED_DATA* preparsedData);
NTSTATUS HidP_GetCaps(PHIDP_PREPARSED_DATA preparsedData, PHIDP_CAPS capabilities);
BOOLEAN HidD_FreePreparsedData(PHIDP_PREPARSED_DATA preparsedData);

// Fails with INVALID_HANDLE_VALUE, whereas CreateEventA fails with null, so each needs its own
// test.
HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, LPCSTR enumerator, HWND parent, DWORD flags);
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, PSP_DEVINFO_DATA deviceInfo, const GUID* interfaceClass,
                                 DWORD memberIndex, PSP_DEVICE_INTERFACE_DATA interfaceData);
BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA interfaceData,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail, DWORD detailSize,
                                      PDWORD requiredSize, PSP_DEVINFO_DATA deviceInfo);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set);

HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flags, HANDLE templateFile);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped);
BOOL CancelIo(HANDLE file);
BOOL CloseHandle(HANDLE object);

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL ResetEvent(HANDLE event);
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);

void Sleep(DWORD milliseconds);
DWORD GetLastError();

}  // namespace win32::api
