#include "InterfaceList.h"

#include "FlashTexts.h"
#include "HidDevice.h"

#include "HidHost.h"
#include "ReportDescriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kSysfsClass = "/sys/class/hidraw";

struct Facts {
    std::optional<win32::HidId> id;
    std::optional<win32::ReportLayout> layout;
};

std::optional<std::string> ReadSysfs(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An interface that does not open is still described by sysfs, when it is a hidraw node.
Facts SysfsFacts(const std::string& path)
{
    Facts facts;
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

}  // namespace

void ListInterfaces(std::FILE* out)
{
    const auto host = win32::CurrentHidHost();
    const std::vector<std::string> paths = host->Enumerate();
    if (paths.empty())
        std::fprintf(out, "No HID interfaces present.\n");
    for (const std::string& path : paths) {
        Facts facts;
        const auto connection = host->Open(path);
        if (connection) {
            facts.id = connection->Id();
            if (const auto descriptor = connection->ReportDescriptor())
                facts.layout = win32::ParseReportDescriptor(*descriptor);
        } else {
            facts = SysfsFacts(path);
        }
        std::fprintf(out, "%s", path.c_str());
        if (facts.id)
            std::fprintf(out, "  vendor %04x product %04x", facts.id->vendor, facts.id->product);
        else
            std::fprintf(out, "  vendor ? product ?");
        if (facts.layout)
            std::fprintf(out, "  input %u output %u", facts.layout->inputBytes, facts.layout->outputBytes);
        else
            std::fprintf(out, "  input ? output ?");
        std::fprintf(out, "  read/write %s\n", connection ? "yes" : "no");

        const bool pelmark = facts.id && facts.id->vendor == UPLOAD_VENDOR_ID && facts.id->product == UPLOAD_PRODUCT_ID;
        if (pelmark && !connection) {
            std::fprintf(out, "    this Pelmark cannot be opened: %s\n", WhyNotOpened(path).c_str());
            std::fputs(UDEV_HINT_TEXT, out);
        }
    }
}
