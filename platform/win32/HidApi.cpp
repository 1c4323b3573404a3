// The HID class services: attributes from the host's identity of the interface, capabilities from
// our report-descriptor parser.

#include "Objects.h"

#include <new>

using win32::detail::File;
using win32::detail::TheObjects;

// Holds its own copy of the lengths, so it stays usable after the device handle is closed.
struct HidpPreparsedData {
    win32::ReportLayout layout;
};

namespace win32::api {

// The caller must set Size beforehand. On failure the structure is left unchanged; on success the
// version is reported as 0.
BOOLEAN HidD_GetAttributes(HANDLE device, PHIDD_ATTRIBUTES attributes)
{
    const auto file = TheObjects().Get<File>(device);
    if (!file || !attributes || attributes->Size != sizeof(HIDD_ATTRIBUTES))
        return FALSE;
    const auto id = file->connection->Id();
    if (!id)
        return FALSE;
    attributes->VendorID = id->vendor;
    attributes->ProductID = id->product;
    attributes->VersionNumber = 0;
    return TRUE;
}

// Fails when the interface has no layout. The non-throwing new turns lack of memory into a null
// pointer and FALSE. The caller releases the result with HidD_FreePreparsedData.
BOOLEAN HidD_GetPreparsedData(HANDLE device, PHIDP_PREPARSED_DATA* preparsedData)
{
    const auto file = TheObjects().Get<File>(device);
    if (!file || !file->layout || !preparsedData)
        return FALSE;
    *preparsedData = new (std::nothrow) HidpPreparsedData{*file->layout};
    return *preparsedData ? TRUE : FALSE;
}

NTSTATUS HidP_GetCaps(PHIDP_PREPARSED_DATA preparsedData, PHIDP_CAPS capabilities)
{
    if (!preparsedData || !capabilities)
        return HIDP_STATUS_INVALID_PREPARSED_DATA;
    *capabilities = HIDP_CAPS{};
    // Each length counts the report ID byte, even for a device without numbered reports, and is 0
    // for a kind the device lacks. The remaining fields stay zero.
    capabilities->InputReportByteLength = preparsedData->layout.inputBytes;
    capabilities->OutputReportByteLength = preparsedData->layout.outputBytes;
    capabilities->FeatureReportByteLength = preparsedData->layout.featureBytes;
    return HIDP_STATUS_SUCCESS;
}

BOOLEAN HidD_FreePreparsedData(PHIDP_PREPARSED_DATA preparsedData)
{
    if (!preparsedData)
        return FALSE;
    delete preparsedData;
    return TRUE;
}

}  // namespace win32::api
