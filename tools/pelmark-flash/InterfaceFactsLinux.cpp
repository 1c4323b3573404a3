// Linux: sysfs describes a hidraw node that cannot be opened, and open(2) says why.
#include "InterfaceFacts.h"

#include "FlashTexts.h"

#include <fcntl.h>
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

std::string WhyNotOpened(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    return "it is no longer present or not a HID interface";
}

const char* OpenAdvice() { return UDEV_HINT_TEXT; }
