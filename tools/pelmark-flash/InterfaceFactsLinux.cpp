// Linux: sysfs describes a hidraw node that cannot be opened, and open(2) says why.
#include "InterfaceFacts.h"

#include "FlashTexts.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* kSysfsClass = "/sys/class/hidraw";

std::optional<std::string> ReadSysfs(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// An interface that does not open is still described by sysfs, when it is a hidraw node.
InterfaceFacts UnopenedFacts(const std::string& path)
{
    InterfaceFacts facts;
    const std::filesystem::path folder =
        std::filesystem::path(kSysfsClass) / std::filesystem::path(path).filename() / "device";
    if (const auto uevent = ReadSysfs(folder / "uevent"))
        facts.id = win32::ParseHidId(*uevent);
    if (const auto descriptor = ReadSysfs(folder / "report_descriptor"))
        facts.layout = win32::ParseReportDescriptor(std::span(reinterpret_cast<const std::uint8_t*>(descriptor->data()),
                                                              descriptor->size()));
    return facts;
}

OpenRefusal WhyNotOpened(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return {error == EACCES || error == EPERM ? OpenRefusal::Kind::Permission : OpenRefusal::Kind::Other,
                std::strerror(error)};
    }
    // An upload holds its Pelmark with an exclusive lock on the node.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    if (held)
        return {OpenRefusal::Kind::InUse, "it is in use by another upload"};
    return {OpenRefusal::Kind::Other, "it is no longer present or not a HID interface"};
}

const char* OpenAdvice() { return UDEV_HINT_TEXT; }
