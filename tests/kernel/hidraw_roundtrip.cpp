// hidraw-roundtrip: the host side of the kernel test, through the kernel's own HID stack. Finds
// the virtual Pelmark by its HID_ID, checks the report descriptor the kernel holds for it, writes
// a begin, WRITES data messages and a data end as whole 65-byte reports (report ID 0 first, as the
// tool writes them), then QUERIES status queries, each answered before the next goes out, and
// times both.
//
// usage: hidraw-roundtrip WRITES QUERIES
// exit:  0 every check passed, 1 a check failed, 2 no Pelmark present

#include "UhidConstants.h"
#include "UploadMessages.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Report = std::array<std::uint8_t, UPLOAD_REPORT_BYTES>;

constexpr char kHidrawClass[] = "/sys/class/hidraw";
constexpr char kDeviceDirectory[] = "/dev";
constexpr std::chrono::milliseconds kReplyTimeout{1000};
// After the last reply the device must stay quiet this long: it answers each query once.
constexpr std::chrono::milliseconds kQuietTime{200};
constexpr int kExitFailed = 1;
constexpr int kExitNotFound = 2;

static_assert(sim::uhid::kReportBytes + 1 == UPLOAD_REPORT_BYTES);
static_assert(sim::uhid::kReportBytes == REPLY_READ_BYTES);

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "hidraw-roundtrip: %s\n", why.c_str());
    std::exit(kExitFailed);
}

std::string SystemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

std::string ExpectedHidId()
{
    char id[sizeof "HID_ID=bbbb:vvvvvvvv:pppppppp"];
    std::snprintf(id, sizeof id, "HID_ID=%04X:%08X:%08X", sim::uhid::kBusUsb, sim::uhid::kVendorId,
                  sim::uhid::kProductId);
    return id;
}

// The hidraw interface whose device carries the Pelmark's bus, vendor and product.
std::optional<fs::path> FindPelmark()
{
    const std::string wanted = ExpectedHidId();
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(kHidrawClass, ec)) {
        std::ifstream uevent(entry.path() / "device" / "uevent");
        for (std::string line; std::getline(uevent, line);)
            if (line == wanted)
                return entry.path();
    }
    return std::nullopt;
}

void CheckDescriptor(const fs::path& interface)
{
    std::ifstream file(interface / "device" / "report_descriptor", std::ios::binary);
    const std::string held{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!std::equal(held.begin(), held.end(), std::begin(sim::uhid::kReportDescriptor),
                    std::end(sim::uhid::kReportDescriptor),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
        Fail("the kernel holds a report descriptor of " + std::to_string(held.size()) +
             " bytes that is not the device's");
}

void Send(int fd, const Report& report)
{
    const ssize_t put = write(fd, report.data(), report.size());
    if (put != static_cast<ssize_t>(report.size()))
        Fail(put < 0 ? SystemError("write") : "write took " + std::to_string(put) + " bytes of a report");
}

void SendCommand(int fd, std::uint8_t command)
{
    Report report{};
    BuildUploadMessage(report.data(), command, nullptr, 0);
    Send(fd, report);
}

// Data messages of full chunks, each chunk a different run of byte values.
void SendData(int fd, int messages)
{
    Report report{};
    std::array<std::uint8_t, PACKED_CHUNK_BYTES> chunk{};
    for (int m = 0; m < messages; ++m) {
        for (int i = 0; i < UPLOAD_CHUNK_BYTES; ++i)
            chunk[i] = static_cast<std::uint8_t>(m * UPLOAD_CHUNK_BYTES + i);
        const std::int32_t packed = Pack7Bit(chunk.data(), UPLOAD_CHUNK_BYTES);
        BuildUploadMessage(report.data(), CMD_DATA, chunk.data(), packed);
        Send(fd, report);
    }
}

bool Readable(int fd, std::chrono::milliseconds timeout)
{
    pollfd pfd{fd, POLLIN, 0};
    const int ready = poll(&pfd, 1, static_cast<int>(timeout.count()));
    if (ready < 0)
        Fail(SystemError("poll"));
    return ready > 0;
}

void QueryAndCheck(int fd, int query)
{
    SendCommand(fd, CMD_QUERY_STATUS);
    if (!Readable(fd, kReplyTimeout))
        Fail("no reply to query " + std::to_string(query) + " within " + std::to_string(kReplyTimeout.count()) +
             " ms");
    // hidraw delivers a report of a device without numbered reports without its ID; put it in
    // front, as the tool's layer does.
    Report reply{};
    const ssize_t got = read(fd, reply.data() + 1, REPLY_READ_BYTES);
    if (got != static_cast<ssize_t>(REPLY_READ_BYTES))
        Fail(got < 0 ? SystemError("read") : "a reply of " + std::to_string(got) + " bytes");
    if (!IsUploadReply(reply.data()) || ReplyStatus(reply.data()) != STATUS_FLASH_DONE)
        Fail("reply to query " + std::to_string(query) + " is not a flash-written status");
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// A count from the command line; false unless the whole argument is a number of at least 0.
bool ParseCount(const char* text, int& count)
{
    const char* end = text + std::strlen(text);
    const auto [last, ec] = std::from_chars(text, end, count);
    return ec == std::errc() && last == end && count >= 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int writes = 0;
    int queries = 0;
    if (argc != 3 || !ParseCount(argv[1], writes) || !ParseCount(argv[2], queries)) {
        std::fprintf(stderr, "usage: hidraw-roundtrip WRITES QUERIES\n");
        return kExitFailed;
    }

    const std::optional<fs::path> interface = FindPelmark();
    if (!interface) {
        std::fprintf(stderr, "hidraw-roundtrip: no hidraw interface with %s\n", ExpectedHidId().c_str());
        return kExitNotFound;
    }
    CheckDescriptor(*interface);
    const fs::path node = fs::path(kDeviceDirectory) / interface->filename();
    const int fd = open(node.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        Fail(SystemError("cannot open " + node.string()));

    const Clock::time_point start = Clock::now();
    SendCommand(fd, CMD_BEGIN);
    SendData(fd, writes);
    SendCommand(fd, CMD_DATA_END);
    const Clock::time_point written = Clock::now();
    for (int q = 1; q <= queries; ++q)
        QueryAndCheck(fd, q);
    const Clock::time_point answered = Clock::now();
    if (Readable(fd, kQuietTime))
        Fail("a report came that no query asked for");
    close(fd);

    std::printf("hidraw-roundtrip: %s: %d reports written in %.2f s, %d round trips in %.2f s (%.0f us each)\n",
                node.c_str(), writes + 2, Seconds(written - start), queries, Seconds(answered - written),
                queries ? std::chrono::duration<double, std::micro>(answered - written).count() / queries : 0.0);
    return 0;
}
