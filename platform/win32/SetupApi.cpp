// Device information sets: a snapshot of the host's present interfaces, taken when the set is made.

#include "Objects.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

using win32::detail::DeviceInfoSet;
using win32::detail::Fail;
using win32::detail::TheObjects;

namespace {

// The HID device interface class, {4D1E55B2-F16F-11CF-88CB-001111000030}.
constexpr GUID kHidInterfaceClass = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

// A null pointer counts as no match, so callers can pass their argument straight through.
// Comparing bytes is exact here, because the fields of GUID (4 + 2 + 2 + 8) fill its 16 bytes with
// no padding.
bool IsHidClass(const GUID* guid)
{
    return guid && std::memcmp(guid, &kHidInterfaceClass, sizeof(GUID)) == 0;
}

// The set behind `set`, for a call with interface data of this build's size and no device
// filter (the slot passes none); otherwise nothing, with the error recorded.
std::shared_ptr<DeviceInfoSet> CheckedSet(HDEVINFO set, PSP_DEVINFO_DATA deviceInfo,
                                          PSP_DEVICE_INTERFACE_DATA interfaceData)
{
    // The handle is judged first, so a bad handle reports ERROR_INVALID_HANDLE whatever else is
    // wrong with the call. The shared pointer returned keeps the set alive until the caller is
    // done reading it.
    auto snapshot = TheObjects().Get<DeviceInfoSet>(set);
    if (!snapshot)
        Fail(ERROR_INVALID_HANDLE);
    else if (deviceInfo)
        Fail(ERROR_NOT_SUPPORTED);
    else if (!interfaceData || interfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA))
        Fail(ERROR_INVALID_USER_BUFFER);
    else
        return snapshot;
    return nullptr;
}

}  // namespace

namespace win32::api {

// Hands out the same constant that IsHidClass compares with, so the result passes the class checks
// of the calls below; a null pointer is ignored.
void HidD_GetHidGuid(LPGUID hidGuid)
{
    if (hidGuid)
        *hidGuid = kHidInterfaceClass;
}

HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, LPCSTR enumerator, HWND /*parent*/, DWORD flags)
{
    // Only the HID class is served, and only as interfaces. DIGCF_PRESENT is not examined: the set
    // holds what Enumerate returns with or without it.
    if (!IsHidClass(classGuid) || enumerator || !(flags & DIGCF_DEVICEINTERFACE)) {
        Fail(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto set = std::make_shared<DeviceInfoSet>();
    set->paths = win32::CurrentHidHost()->Enumerate();
    HDEVINFO handle = TheObjects().Add(std::move(set));
    // This call reports failure as INVALID_HANDLE_VALUE, so the null from Add has to be
    // translated.
    if (!handle) {
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, PSP_DEVINFO_DATA deviceInfo, const GUID* interfaceClass,
                                 DWORD memberIndex, PSP_DEVICE_INTERFACE_DATA interfaceData)
{
    const auto snapshot = CheckedSet(set, deviceInfo, interfaceData);
    if (!snapshot)
        return FALSE;
    if (!IsHidClass(interfaceClass))
        return Fail(ERROR_INVALID_PARAMETER);
    // This is how an enumeration ends: with two paths, indexes 0 and 1 succeed and 2 gives
    // ERROR_NO_MORE_ITEMS; an empty set gives it at 0.
    if (memberIndex >= snapshot->paths.size())
        return Fail(ERROR_NO_MORE_ITEMS);
    interfaceData->InterfaceClassGuid = *interfaceClass;
    interfaceData->Flags = SPINT_ACTIVE;
    // Which member of the set this is, for the detail call; 0 is never given out.
    interfaceData->Reserved = ULONG_PTR{memberIndex} + 1;
    return TRUE;
}

BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA interfaceData,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail, DWORD detailSize,
                                      PDWORD requiredSize, PSP_DEVINFO_DATA deviceInfo)
{
    const auto snapshot = CheckedSet(set, deviceInfo, interfaceData);
    if (!snapshot)
        return FALSE;
    // Valid values run from 1 to the number of paths, so a zeroed structure is refused and the
    // subtraction below cannot wrap.
    if (interfaceData->Reserved == 0 || interfaceData->Reserved > snapshot->paths.size())
        return Fail(ERROR_INVALID_PARAMETER);

    const std::string& path = snapshot->paths[interfaceData->Reserved - 1];
    constexpr std::size_t kPathOffset = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
    // The structure's padded size is the floor. With the path at offset 4 and a size of 8, a
    // 20-character path needs 4 + 20 + 1 = 25 bytes, while a 2-character path would need 7 and is
    // raised to 8.
    const std::size_t needed = std::max(kPathOffset + path.size() + 1, sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A));
    if (needed > std::numeric_limits<DWORD>::max())
        return Fail(ERROR_NOT_SUPPORTED);
    // Stored before the buffer is checked, so a caller learns the size from a call that fails.
    if (requiredSize)
        *requiredSize = static_cast<DWORD>(needed);
    // No buffer and size 0 is the usual size query, answered with ERROR_INSUFFICIENT_BUFFER; no
    // buffer with a nonzero size contradicts itself.
    if (!detail)
        return Fail(detailSize == 0 ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_USER_BUFFER);
    // The size test must come first, since cbSize may be read only from a buffer that holds it.
    // cbSize is the fixed structure size, not the buffer's length.
    if (detailSize < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A) || detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A))
        return Fail(ERROR_INVALID_USER_BUFFER);
    if (detailSize < needed)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(reinterpret_cast<char*>(detail) + kPathOffset, path.c_str(), path.size() + 1);
    return TRUE;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set)
{
    return TheObjects().Remove<DeviceInfoSet>(set) ? TRUE : Fail(ERROR_INVALID_HANDLE);
}

}  // namespace win32::api
