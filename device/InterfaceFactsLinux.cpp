// Linux: sysfs describes a hidraw node that cannot be opened, and open(2) says why.
#include "InterfaceFacts.h"

#include "DiagnosisTexts.h"

#include "HidrawHost.h"
#include "TextLines.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kSysfsClass = "/sys/class/hidraw";

}  // namespace

// An interface that does not open is still described by sysfs, when it is a hidraw node.
InterfaceFacts UnopenedFacts(const std::string& path)
{
    InterfaceFacts facts;
    const std::filesystem::path folder =
        std::filesystem::path(kSysfsClass) / std::filesystem::path(path).filename() / "device";
    if (const auto uevent = win32::ReadSysfsFile(folder / "uevent"))
        facts.id = win32::ParseHidId(win32::AsText(*uevent));
    if (const auto descriptor = win32::ReadSysfsFile(folder / "report_descriptor"))
        facts.layout = win32::ParseReportDescriptor(*descriptor);
    return facts;
}

OpenRefusal WhyNotOpened(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        return {error == EACCES || error == EPERM ? OpenRefusal::Kind::Permission : OpenRefusal::Kind::Other,
                std::strerror(error)};
    }
    ::close(fd);
    return {OpenRefusal::Kind::Other, "it is no longer present or not a HID interface"};
}

const char* OpenAdvice() { return UDEV_HINT_TEXT; }
