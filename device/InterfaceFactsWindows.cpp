// Windows: an interface that another program holds still opens without read or write access,
// enough for its identity; the open for reading and writing says why it fails.
#include "InterfaceFacts.h"

#include "DiagnosisTexts.h"

#include <windows.h>
extern "C" {
#include <hidsdi.h>
}

namespace {

constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;

}  // namespace

InterfaceFacts UnopenedFacts(const std::string& path)
{
    InterfaceFacts facts;
    const HANDLE file = CreateFileA(path.c_str(), 0, kShare, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return facts;
    HIDD_ATTRIBUTES attributes{};
    attributes.Size = sizeof attributes;
    if (HidD_GetAttributes(file, &attributes))
        facts.id = win32::HidId{0, attributes.VendorID, attributes.ProductID};
    CloseHandle(file);
    return facts;
}

OpenRefusal WhyNotOpened(const std::string& path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShare, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return {OpenRefusal::Kind::Other, "it is no longer present or not a HID interface"};
    }
    const DWORD error = GetLastError();
    char text[256] = "";
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        error, 0, text, sizeof text, nullptr);
    std::string reason(text, length);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    // Windows refuses a device that another program opened without sharing it.
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
    return {held ? OpenRefusal::Kind::HeldByProgram : OpenRefusal::Kind::Other, reason};
}

const char* OpenAdvice() { return WINDOWS_OPEN_HINT_TEXT; }
