#include "LogFile.h"

#ifdef _WIN32

// Windows has no device nodes among its file names that a log could reach.
std::FILE* OpenLogFile(const std::string& path, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        error = "cannot write " + path;
    return file;
}

bool IsHidNode(int) { return false; }

#else

#include "HidrawHost.h"
#include "TextLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

// The kernel's list of the drivers' major numbers.
constexpr const char* kDevicesFile = "/proc/devices";
constexpr std::size_t kMaxDevicesBytes = 64 * 1024;
constexpr std::string_view kHidDrivers[] = {"hidraw", "hidg"};
constexpr unsigned kNullMajor = 1;
constexpr unsigned kNullMinor = 3;

// Whether the character-device driver of `major` is one of the HID ones, from lines like
// " 241 hidraw" under "Character devices:".
bool IsHidMajor(unsigned major)
{
    const auto bytes = win32::ReadRegularFile(kDevicesFile, kMaxDevicesBytes);
    if (!bytes)
        return false;
    std::string_view text = win32::AsText(*bytes);
    bool character = false;
    while (!text.empty()) {
        const std::string_view line = win32::TakeLine(text);
        if (line.ends_with(':')) {
            character = line == "Character devices:";
            continue;
        }
        unsigned number = 0;
        char name[32] = "";
        if (character && std::sscanf(std::string(line).c_str(), "%u %31s", &number, name) == 2 && number == major)
            for (const std::string_view driver : kHidDrivers)
                if (driver == name)
                    return true;
    }
    return false;
}

}  // namespace

std::FILE* OpenLogFile(const std::string& path, std::string& error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        error = errno == ENXIO ? path + " is a FIFO that nothing reads" : "cannot write " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat status {};
    const bool node = ::fstat(fd, &status) == 0 && (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode));
    const bool null = S_ISCHR(status.st_mode) && status.st_rdev == ::makedev(kNullMajor, kNullMinor);
    if (node && !null && !::isatty(fd)) {
        ::close(fd);
        error = path + " is a device, not a file for the log";
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    std::FILE* file = flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : ::fdopen(fd, "w");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::close(fd);
    }
    return file;
}

bool IsHidNode(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISCHR(status.st_mode) && IsHidMajor(::major(status.st_rdev));
}

#endif
