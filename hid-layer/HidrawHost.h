#pragma once
// The real HID host: Linux hidraw. Interfaces are the hidrawN entries of the sysfs class folder,
// in ascending N; each one's path is its device node. The identity comes from the HID device's
// `uevent`, the report descriptor from its `report_descriptor` file. Both roots are parameters, so
// tests can point the host at a fake tree. A node is used only when it is the character device that
// sysfs gives the interface (its `dev` file). A claim is an flock on the open node and one on
// the device's lock file, pelmark-MAJOR-MINOR.lock in the lock folder, so that another node of the
// same device meets it. A real device lives in real time: reads wait with poll(), whatever clock is
// installed.

#include "HidHost.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace win32 {

// The whole of a regular file of at most `maxBytes`; nothing for anything else (a FIFO, a device, a
// longer file), without blocking on it.
std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);
// A sysfs attribute, under the bound of what the kernel can put in one.
std::optional<std::vector<std::uint8_t>> ReadSysfsFile(const std::filesystem::path& path);

class HidrawHost final : public HidHost {
public:
    explicit HidrawHost(std::filesystem::path sysfsRoot = "/sys/class/hidraw",
                        std::filesystem::path devRoot = "/dev",
                        std::filesystem::path lockRoot = "/run/lock");

    std::vector<std::string> Enumerate() override;
    InterfacePlace Place(const std::string& path) override;
    std::unique_ptr<HidConnection> Open(const std::string& path) override;

private:
    std::filesystem::path m_sysfsRoot;
    std::filesystem::path m_devRoot;
    std::filesystem::path m_lockRoot;
};

}  // namespace win32
