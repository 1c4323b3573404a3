#include "HidrawHost.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

namespace win32 {

namespace {

constexpr std::string_view kNodePrefix = "hidraw";
constexpr const char* kHidDeviceFolder = "device";
constexpr const char* kUeventFile = "uevent";
constexpr const char* kDescriptorFile = "report_descriptor";
// Far above the kernel's own limit of 4 KiB; bounds what a hostile file can make us hold.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

// The whole rest of the name must be a number that fits: "hidraw12" gives 12, while "hidraw",
// "hidraw1a" and "hidraw-1" give nothing.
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

// An empty file gives an empty vector, not a failure.
std::optional<std::vector<std::uint8_t>> ReadSmallFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    char c;
    // Runs to one byte past the limit, so a file of exactly 65536 bytes is accepted and a longer
    // one is noticed without reading the rest.
    while (bytes.size() <= kMaxFileBytes && in.get(c))
        bytes.push_back(static_cast<std::uint8_t>(c));
    // Reaching the end of the file also stops the loop, so only bad() tells a real read error from
    // it.
    if (bytes.size() > kMaxFileBytes || in.bad())
        return std::nullopt;
    return bytes;
}

// Sole owner of the descriptor; copying is disabled because a second copy would close it twice.
class HidrawConnection final : public HidConnection {
public:
    HidrawConnection(int fd, std::filesystem::path hidFolder) : m_fd(fd), m_hidFolder(std::move(hidFolder)) {}
    ~HidrawConnection() override { ::close(m_fd); }
    HidrawConnection(const HidrawConnection&) = delete;
    HidrawConnection& operator=(const HidrawConnection&) = delete;

    std::optional<HidId> Id() override
    {
        const auto bytes = ReadSmallFile(m_hidFolder / kUeventFile);
        if (!bytes)
            return std::nullopt;
        return ParseHidId(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    }

    std::optional<std::vector<std::uint8_t>> ReportDescriptor() override
    {
        return ReadSmallFile(m_hidFolder / kDescriptorFile);
    }

    // A write interrupted by a signal is retried. A partial write counts as a failure, since a
    // report must go out whole.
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

    // Tries read() before any wait, so a zero time-out still collects a report that is already
    // queued. The deadline is fixed once, so interruptions and repeated polls do not lengthen the
    // wait.
    ReadOutcome Read(std::span<std::uint8_t> report, std::size_t& length, Clock::Duration timeout) override
    {
        using std::chrono::steady_clock;
        // The endless wait is kept apart because adding the largest duration to the present time
        // would overflow.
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

            // A negative value makes poll wait without limit. With 1.2 ms left it becomes 2.
            int pollMs = -1;
            if (!forever) {
                const auto left = deadline - steady_clock::now();
                if (left <= steady_clock::duration::zero())
                    return ReadOutcome::TimedOut;
                // Rounded up, so the wait is never shorter than asked.
                pollMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
            }
            pollfd p{m_fd, POLLIN, 0};
            // A poll that times out or is interrupted goes round again, so read() gets one more
            // try before the deadline is checked.
            const int ready = ::poll(&p, 1, pollMs);
            if (ready < 0 && errno != EINTR)
                return ReadOutcome::Failed;
            // Woken by an error or hang-up with nothing to read. If data is flagged as well, the
            // loop goes on to read it.
            if (ready > 0 && !(p.revents & POLLIN))
                return ReadOutcome::Failed;
        }
    }

private:
    int m_fd;
    std::filesystem::path m_hidFolder;
};

}  // namespace

HidrawHost::HidrawHost(std::filesystem::path sysfsRoot, std::filesystem::path devRoot)
    : m_sysfsRoot(std::move(sysfsRoot)), m_devRoot(std::move(devRoot))
{
}

// A folder that cannot be opened gives an empty list, not an exception.
std::vector<std::string> HidrawHost::Enumerate()
{
    std::vector<std::pair<unsigned, std::string>> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_sysfsRoot, error)) {
        const std::string name = entry.path().filename().string();
        if (const auto number = NodeNumber(name))
            found.emplace_back(*number, (m_devRoot / name).string());
    }
    // Sorts by number, so hidraw2 comes before hidraw10; sorting by name would reverse them.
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
    const auto bytes = ReadSmallFile(m_sysfsRoot / node.filename() / kHidDeviceFolder / kUeventFile);
    if (!bytes)
        return place;
    const std::string_view uevent(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    place.serial = UeventValue(uevent, "HID_UNIQ").value_or("");
    place.physical = UeventValue(uevent, "HID_PHYS").value_or("");
    return place;
}

// The parent folder must match the device root as written, so a path that reaches the same node by
// a detour such as ".." is refused.
std::unique_ptr<HidConnection> HidrawHost::Open(const std::string& path)
{
    const std::filesystem::path node(path);
    if (node.parent_path() != m_devRoot || !NodeNumber(node.filename().string()))
        return nullptr;
    // Non-blocking mode is what lets Read fall back to poll and keep its time-out; a blocking read
    // would wait for ever on a silent device. Close-on-exec keeps the descriptor out of programs
    // this process starts.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // For hidraw3 under the default root this is /sys/class/hidraw/hidraw3/device.
    return std::make_unique<HidrawConnection>(fd, m_sysfsRoot / node.filename() / kHidDeviceFolder);
}

std::shared_ptr<HidHost> MakeSystemHidHost() { return std::make_shared<HidrawHost>(); }

}  // namespace win32
