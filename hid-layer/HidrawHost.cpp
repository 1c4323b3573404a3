#include "HidrawHost.h"

#include "TextLines.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <system_error>

namespace win32 {

namespace {

constexpr std::string_view kNodePrefix = "hidraw";
constexpr const char* kHidDeviceFolder = "device";
constexpr const char* kUeventFile = "uevent";
constexpr const char* kDescriptorFile = "report_descriptor";
constexpr const char* kDeviceNumbersFile = "dev";
// Where the kernel lists the file locks it holds, with the process that took each.
constexpr const char* kLocksFile = "/proc/locks";
// Far above the kernel's own limit of 4 KiB; bounds what a hostile file can make us hold.
constexpr std::size_t kMaxSysfsBytes = 64 * 1024;
// Some thousand locks; on a system with more, the holder goes unnamed.
constexpr std::size_t kMaxLocksBytes = 1024 * 1024;
constexpr const char* kPasswordFile = "/etc/passwd";
constexpr std::size_t kMaxPasswordBytes = 4 * 1024 * 1024;
// The kernel's own bound on a HID device's name, physical path and serial.
constexpr std::size_t kMaxKernelString = 256;
// Readable by all, so that any user's run can lock it: flock needs no write.
constexpr mode_t kLockFileMode = 0644;

std::optional<unsigned> NodeNumber(std::string_view name)
{
    if (!name.starts_with(kNodePrefix) || name.size() == kNodePrefix.size())
        return std::nullopt;
    const std::string_view digits = name.substr(kNodePrefix.size());
    unsigned number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

// The device numbers of a class device as sysfs gives them: "major:minor" and a newline.
std::optional<dev_t> DeviceNumbers(const std::filesystem::path& file)
{
    const auto bytes = ReadSysfsFile(file);
    if (!bytes)
        return std::nullopt;
    std::string_view text = AsText(*bytes);
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    const std::size_t colon = text.find(':');
    unsigned numbers[2] = {};
    const std::string_view fields[2] = {text.substr(0, colon),
                                        colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1)};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const auto [end, error] = std::from_chars(fields[i].data(), fields[i].data() + fields[i].size(), numbers[i]);
        if (fields[i].empty() || error != std::errc{} || end != fields[i].data() + fields[i].size())
            return std::nullopt;
    }
    return ::makedev(numbers[0], numbers[1]);
}

// A file's name in /proc/locks: "major:minor:inode" of the file system's device, in hex.
std::string LockedFileName(const struct stat& status)
{
    char name[64];
    std::snprintf(name, sizeof name, "%02x:%02x:%llu", ::major(status.st_dev), ::minor(status.st_dev),
                  static_cast<unsigned long long>(status.st_ino));
    return name;
}

// The device's lock, beside the node's own: every node with these device numbers, in any mount
// namespace that shares the lock folder, meets it.
std::filesystem::path DeviceLockFile(const std::filesystem::path& lockRoot, dev_t numbers)
{
    return lockRoot / ("pelmark-" + std::to_string(::major(numbers)) + "-" + std::to_string(::minor(numbers)) + ".lock");
}

// From the password file itself: a static program has no name service to ask.
std::string OwnerName(uid_t uid)
{
    const std::string id = std::to_string(uid);
    if (const auto bytes = ReadRegularFile(kPasswordFile, kMaxPasswordBytes)) {
        std::string_view text = AsText(*bytes);
        while (!text.empty()) {
            const std::string_view line = TakeLine(text);
            // name:password:uid:...
            const std::size_t first = line.find(':');
            const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
            if (second != std::string_view::npos && line.substr(second + 1, line.find(':', second + 1) - second - 1) == id)
                return std::string(line.substr(0, first));
        }
    }
    return "uid " + id;
}

// Why `file` cannot be opened, with its owner, for the one line that stops a run.
std::string LockFileBarrier(const std::filesystem::path& file, int error)
{
    std::string text = "the lock file " + file.string();
    struct stat status {};
    if (::lstat(file.c_str(), &status) == 0)
        text += " (owner " + OwnerName(status.st_uid) + ")";
    text += " cannot be opened: ";
    text += std::strerror(error);
    return text;
}

// The lock file opened for reading, made first when missing; -1 with errno set when it cannot be
// opened. A link, a FIFO or a device in its place is refused.
int OpenLockFile(const std::filesystem::path& file)
{
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
    int fd = ::open(file.c_str(), kFlags);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(file.c_str(), kFlags | O_CREAT | O_EXCL, kLockFileMode);
        // The creator's umask must not shut other users out.
        if (fd >= 0)
            ::fchmod(fd, kLockFileMode);
        else if (errno == EEXIST)
            fd = ::open(file.c_str(), kFlags);
    }
    struct stat status {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// The process holding the flock on `file`, from lines like "1: FLOCK  ADVISORY  WRITE 1234
// 00:05:321 0 EOF"; a line whose second field is "->" is a waiter, not the holder.
std::optional<long> FlockHolder(std::string_view locks, std::string_view file)
{
    while (!locks.empty()) {
        const std::string_view line = TakeLine(locks);
        char kind[16] = "", pid[24] = "", name[64] = "";
        const std::string text(line);
        if (std::sscanf(text.c_str(), "%*s %15s %*s %*s %23s %63s", kind, pid, name) != 3 ||
            std::string_view(kind) != "FLOCK" || file != name)
            continue;
        long holder = 0;
        const std::string_view digits(pid);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), holder);
        if (error == std::errc{} && end == digits.data() + digits.size() && holder > 0)
            return holder;
    }
    return std::nullopt;
}

class HidrawConnection final : public HidConnection {
public:
    HidrawConnection(int fd, std::filesystem::path hidFolder, std::filesystem::path lockFile)
        : m_fd(fd), m_hidFolder(std::move(hidFolder)), m_lockFile(std::move(lockFile))
    {
    }
    ~HidrawConnection() override
    {
        if (m_lockFd >= 0)
            ::close(m_lockFd);
        ::close(m_fd);
    }
    HidrawConnection(const HidrawConnection&) = delete;
    HidrawConnection& operator=(const HidrawConnection&) = delete;

    // The kernel's own fields, which no text a device sends can shape; the uevent file only for a
    // node that takes no hidraw requests.
    std::optional<HidId> Id() override
    {
        hidraw_devinfo info{};
        if (::ioctl(m_fd, HIDIOCGRAWINFO, &info) == 0)
            return HidId{static_cast<std::uint16_t>(info.bustype), static_cast<std::uint16_t>(info.vendor),
                         static_cast<std::uint16_t>(info.product)};
        const auto bytes = ReadSysfsFile(m_hidFolder / kUeventFile);
        if (!bytes)
            return std::nullopt;
        return ParseHidId(AsText(*bytes));
    }

    std::optional<std::vector<std::uint8_t>> ReportDescriptor() override
    {
        return ReadSysfsFile(m_hidFolder / kDescriptorFile);
    }

    std::optional<InterfacePlace> Place() override
    {
        InterfacePlace place;
        if (!KernelString(HIDIOCGRAWUNIQ(kMaxKernelString), place.serial) ||
            !KernelString(HIDIOCGRAWPHYS(kMaxKernelString), place.physical))
            return std::nullopt;
        return place;
    }

    bool Claim() override
    {
        if (m_claimed)
            return true;
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
            return false;
        const int lockFd = OpenLockFile(m_lockFile);
        if (lockFd < 0 && errno == ENOENT) {
            std::fprintf(stderr, "warning: %s is missing: the claim covers this node alone, not other nodes of the "
                                 "same device\n", m_lockFile.parent_path().c_str());
            m_claimed = true;
            return true;
        }
        if (lockFd < 0 || ::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
            if (lockFd >= 0)
                ::close(lockFd);
            ::flock(m_fd, LOCK_UN);
            return false;
        }
        m_lockFd = lockFd;
        m_claimed = true;
        return true;
    }

    std::optional<long> Holder() override
    {
        const auto locks = ReadRegularFile(kLocksFile, kMaxLocksBytes);
        if (!locks)
            return std::nullopt;
        const std::string_view text = AsText(*locks);
        struct stat status {};
        if (::stat(m_lockFile.c_str(), &status) == 0)
            if (const auto holder = FlockHolder(text, LockedFileName(status)))
                return holder;
        if (::fstat(m_fd, &status) != 0)
            return std::nullopt;
        return FlockHolder(text, LockedFileName(status));
    }

    // The kernel's list of locks tells who holds either lock, through whichever node took it.
    ClaimView LookAtClaim() override
    {
        ClaimView view;
        view.holder = Holder();
        view.held = view.holder.has_value();
        const int lockFd = ::open(m_lockFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
        if (lockFd >= 0)
            ::close(lockFd);
        else if (errno != ENOENT)
            view.barrier = LockFileBarrier(m_lockFile, errno);
        return view;
    }

    bool Write(std::span<const std::uint8_t> report) override
    {
        for (;;) {
            const ssize_t n = ::write(m_fd, report.data(), report.size());
            if (n >= 0)
                return static_cast<std::size_t>(n) == report.size();
            if (errno != EINTR)
                return false;
        }
    }

    ReadOutcome Read(std::span<std::uint8_t> report, std::size_t& length, Clock::Duration timeout) override
    {
        using std::chrono::steady_clock;
        const bool forever = timeout == Clock::Duration::max();
        const auto deadline = forever ? steady_clock::time_point::max() : steady_clock::now() + timeout;
        for (;;) {
            const ssize_t n = ::read(m_fd, report.data(), report.size());
            if (n > 0) {
                length = static_cast<std::size_t>(n);
                return ReadOutcome::Report;
            }
            if (n == 0 || (errno != EAGAIN && errno != EINTR))
                return ReadOutcome::Failed;
            if (errno == EINTR)
                continue;

            int pollMs = -1;
            if (!forever) {
                const auto left = deadline - steady_clock::now();
                if (left <= steady_clock::duration::zero())
                    return ReadOutcome::TimedOut;
                // Rounded up, so the wait is never shorter than asked.
                pollMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
            }
            pollfd p{m_fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, pollMs);
            if (ready < 0 && errno != EINTR)
                return ReadOutcome::Failed;
            if (ready > 0 && !(p.revents & POLLIN))
                return ReadOutcome::Failed;
        }
    }

private:
    bool KernelString(unsigned long request, std::string& text) const
    {
        char buffer[kMaxKernelString] = {};
        const int length = ::ioctl(m_fd, request, buffer);
        if (length < 0)
            return false;
        text.assign(buffer, ::strnlen(buffer, sizeof buffer));
        return true;
    }

    int m_fd;
    std::filesystem::path m_hidFolder;
    const std::filesystem::path m_lockFile;
    int m_lockFd = -1;
    bool m_claimed = false;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    // Opened without blocking, so a FIFO in the file's place cannot hold us, and then refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        bytes.emplace();
        std::uint8_t chunk[4096];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 || bytes->size() + static_cast<std::size_t>(n) > maxBytes) {
                bytes.reset();
                break;
            }
            if (n == 0)
                break;
            bytes->insert(bytes->end(), chunk, chunk + n);
        }
    }
    ::close(fd);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadSysfsFile(const std::filesystem::path& path)
{
    return ReadRegularFile(path, kMaxSysfsBytes);
}

HidrawHost::HidrawHost(std::filesystem::path sysfsRoot, std::filesystem::path devRoot, std::filesystem::path lockRoot)
    : m_sysfsRoot(std::move(sysfsRoot)), m_devRoot(std::move(devRoot)), m_lockRoot(std::move(lockRoot))
{
}

std::vector<std::string> HidrawHost::Enumerate()
{
    std::vector<std::pair<unsigned, std::string>> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_sysfsRoot, error)) {
        const std::string name = entry.path().filename().string();
        if (const auto number = NodeNumber(name))
            found.emplace_back(*number, (m_devRoot / name).string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    std::transform(found.begin(), found.end(), std::back_inserter(paths), [](auto& f) { return std::move(f.second); });
    return paths;
}

InterfacePlace HidrawHost::Place(const std::string& path)
{
    InterfacePlace place;
    const std::filesystem::path node(path);
    if (node.parent_path() != m_devRoot || !NodeNumber(node.filename().string()))
        return place;
    const auto bytes = ReadSysfsFile(m_sysfsRoot / node.filename() / kHidDeviceFolder / kUeventFile);
    if (!bytes)
        return place;
    const std::string_view uevent = AsText(*bytes);
    place.serial = UeventValue(uevent, "HID_UNIQ").value_or("");
    place.physical = UeventValue(uevent, "HID_PHYS").value_or("");
    return place;
}

std::unique_ptr<HidConnection> HidrawHost::Open(const std::string& path)
{
    const std::filesystem::path node(path);
    if (node.parent_path() != m_devRoot || !NodeNumber(node.filename().string()))
        return nullptr;
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    // Only the interface's own character device: a file, a FIFO or another device (/dev/null) in
    // the node's place is none.
    const auto numbers = DeviceNumbers(m_sysfsRoot / node.filename() / kDeviceNumbersFile);
    struct stat status {};
    if (!numbers || ::fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode) || status.st_rdev != *numbers) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<HidrawConnection>(fd, m_sysfsRoot / node.filename() / kHidDeviceFolder,
                                              DeviceLockFile(m_lockRoot, *numbers));
}

std::shared_ptr<HidHost> MakeSystemHidHost() { return std::make_shared<HidrawHost>(); }

}  // namespace win32
