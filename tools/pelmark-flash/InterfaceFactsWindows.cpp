// Windows: an interface that cannot be opened tells nothing of itself; the open says why.
#include "InterfaceFacts.h"

#include <windows.h>

// Tells why an open fails by trying it again and turning the system's error into text; the facts
// come back with both members unset, which a caller has to treat as unknown.
InterfaceFacts UnopenedFacts(const std::string&) { return {}; }

std::string WhyNotOpened(const std::string& path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return "it is no longer present or not a HID interface";
    }
    char text[256] = "";
    // GetLastError must be read before another system call can replace the error of CreateFileA.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        GetLastError(), 0, text, sizeof text, nullptr);
    std::string reason(text, length);
    // "Access is denied." with its line end becomes "Access is denied", ready to stand inside a
    // line.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}
