/*
 * Builds a USB HID gadget by making folders and writing attribute files in configfs, then opens
 * the device node of its function. Create fills in the identity, configuration and function, links
 * the two and writes UDC last, which binds the finished gadget to a controller. Folders and the
 * link enter m_made as they are made; Remove unbinds and walks that list backwards, after a failed
 * Create as well as on destruction. OpenNode needs a successful Create before it, as it reads the
 * device number below m_root. FreeUdc stands apart and finds a controller name that can be passed
 * as udc.
 */
#include "ConfigfsGadget.h"

#include "SystemError.h"
#include "UhidConstants.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sim::uhid {

namespace {

constexpr char kLanguage[] = "strings/0x409";  // US English, the one language of the strings
constexpr char kConfig[] = "configs/c.1";
constexpr char kFunction[] = "functions/hid.usb0";
constexpr char kManufacturer[] = "pelmark-sim";
constexpr char kUsb2[] = "0x0200";
constexpr char kDeviceRelease[] = "0x0100";
constexpr char kMaxPowerMilliamps[] = "100";
// The node of the function is /dev/hidgN, N its minor number.
constexpr char kNodePrefix[] = "/dev/hidg";
// 200 pauses of 10 ms give the node about two seconds to appear.
constexpr int kNodeWaitSteps = 200;
constexpr long kNodeWaitStepNs = 10'000'000;

std::string Hex16(std::uint16_t value)
{
    // Seven bytes with the terminator, which any 16-bit value fits: 0x5a becomes "0x005a".
    char text[sizeof "0xffff"];
    std::snprintf(text, sizeof text, "0x%04x", value);
    return text;
}

// The file's first line; empty when it cannot be read.
std::string ReadLine(const std::string& path)
{
    std::string line;
    if (FILE* file = std::fopen(path.c_str(), "re")) {
        char buffer[256];
        if (std::fgets(buffer, sizeof buffer, file))
            line = buffer;
        std::fclose(file);
    }
    // Without a newline, find returns end() and nothing is erased.
    line.erase(std::find(line.begin(), line.end(), '\n'), line.end());
    return line;
}

}  // namespace

ConfigfsGadget::~ConfigfsGadget()
{
    // Does nothing after a failed Create, which has already cleared m_bound and m_made.
    Remove();
}

bool ConfigfsGadget::Create(const std::string& gadgets, const std::string& name, const GadgetIdentity& identity,
                            const std::string& udc, std::string& error)
{
    m_root = gadgets + "/" + name;
    const std::string language = m_root + "/" + kLanguage;
    const std::string config = m_root + "/" + kConfig;
    const std::string function = m_root + "/" + kFunction;
    const std::string link = config + "/hid.usb0";
    // The chain stops at the first failure, so error keeps that step's reason. Each folder comes
    // before the files in it, because configfs supplies the attributes when the folder is made.
    const bool made =
        Make(m_root, error) && Put(m_root + "/idVendor", Hex16(identity.vendorId), error) &&
        Put(m_root + "/idProduct", Hex16(identity.productId), error) && Put(m_root + "/bcdUSB", kUsb2, error) &&
        Put(m_root + "/bcdDevice", kDeviceRelease, error) && Make(language, error) &&
        Put(language + "/manufacturer", kManufacturer, error) && Put(language + "/product", kDeviceName, error) &&
        Put(language + "/serialnumber", identity.serialNumber, error) && Make(config, error) &&
        Put(config + "/MaxPower", kMaxPowerMilliamps, error) && Make(function, error) &&
        Put(function + "/protocol", "0", error) && Put(function + "/subclass", "0", error) &&
        Put(function + "/report_length", std::to_string(kReportBytes), error) &&
        Put(function + "/report_desc", kReportDescriptor, sizeof kReportDescriptor, error);
    // Linked only after the report length and descriptor are written: the HID function refuses
    // changes to them once it is part of a configuration.
    if (made && symlink(function.c_str(), link.c_str()) != 0)
        error = SystemError("cannot link " + function + " into " + config);
    else if (made)
        m_made.push_back(link);
    // A failed link shows only in error, since made stays true. The caller must therefore pass
    // error in empty, or a complete gadget is removed here.
    if (!made || !error.empty() || !Put(m_root + "/UDC", udc, error)) {
        Remove();
        return false;
    }
    m_bound = true;
    return true;
}

int ConfigfsGadget::OpenNode(std::string& error) const
{
    // The file holds major:minor, so "236:3" leads to /dev/hidg3. An unreadable file gives an
    // empty line and ends in the missing-colon error.
    const std::string number = ReadLine(m_root + "/" + kFunction + "/dev");
    const std::size_t colon = number.find(':');
    if (colon == std::string::npos) {
        error = "the HID function tells no device number";
        return -1;
    }
    const std::string node = kNodePrefix + number.substr(colon + 1);
    // devtmpfs makes the node once the gadget is bound, as a rule before we look.
    for (int step = 0; step < kNodeWaitSteps; ++step) {
        // The descriptor belongs to the caller; the gadget keeps no copy and does not close it.
        // Only ENOENT is waited out, and any other error ends the search at once.
        const int fd = open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT) {
            if (fd < 0)
                error = SystemError("cannot open " + node);
            return fd;
        }
        const timespec pause{0, kNodeWaitStepNs};
        nanosleep(&pause, nullptr);
    }
    error = node + " did not appear";
    return -1;
}

bool ConfigfsGadget::Make(const std::string& directory, std::string& error)
{
    // A folder that already exists is a failure too. It never enters m_made, so Remove leaves
    // another gadget of the same name alone.
    if (mkdir(directory.c_str(), 0755) != 0) {
        error = SystemError("cannot make " + directory);
        return false;
    }
    m_made.push_back(directory);
    return true;
}

bool ConfigfsGadget::Put(const std::string& file, const std::string& value, std::string& error)
{
    return Put(file, reinterpret_cast<const std::uint8_t*>(value.data()), value.size(), error);
}

// Goes by length, not by a terminator, because the report descriptor is binary.
bool ConfigfsGadget::Put(const std::string& file, const std::uint8_t* data, std::size_t size, std::string& error)
{
    // One write() each: configfs takes every write as the whole value.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = SystemError("cannot open " + file);
        return false;
    }
    const ssize_t put = write(fd, data, size);
    // Saved before close(), which may overwrite errno. A short write sets no errno, so EIO stands
    // in for the message.
    const int written = errno;
    close(fd);
    if (put != static_cast<ssize_t>(size)) {
        errno = put < 0 ? written : EIO;
        error = SystemError("cannot write " + file);
        return false;
    }
    return true;
}

void ConfigfsGadget::Remove()
{
    // The controller lets go of the gadget first: a bound gadget's folders cannot go. An empty
    // value unbinds; the kernel refuses it when the gadget is no longer bound, which is fine.
    if (m_bound) {
        std::string ignored;
        // The kernel strips the newline and sees an empty name; a write of zero bytes would not
        // reach the attribute.
        Put(m_root + "/UDC", "\n", ignored);
        m_bound = false;
    }
    // Backwards, so the link goes before the function and configuration it joins, and the root
    // goes last. The attribute files are not listed, as they vanish with their folders.
    for (auto made = m_made.rbegin(); made != m_made.rend(); ++made)
        std::remove(made->c_str());
    m_made.clear();
}

std::string FreeUdc(const std::string& udcClass)
{
    std::vector<std::string> names;
    if (DIR* directory = opendir(udcClass.c_str())) {
        while (const dirent* entry = readdir(directory)) {
            if (entry->d_name[0] != '.')
                names.emplace_back(entry->d_name);
        }
        closedir(directory);
    }
    // readdir has no fixed order, so sorting makes the choice repeatable. It is by text:
    // dummy_udc.10 comes before dummy_udc.2.
    std::sort(names.begin(), names.end());
    // The name is only looked up, not reserved; the controller is taken when Create writes UDC.
    for (const std::string& name : names) {
        // A bound controller names its gadget here.
        if (ReadLine(udcClass + "/" + name + "/function").empty())
            return name;
    }
    return {};
}

}  // namespace sim::uhid
