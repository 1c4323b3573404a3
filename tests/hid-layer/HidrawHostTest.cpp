#include "HidrawHost.h"

#include "Descriptors.h"
#include "FakeHidrawTree.h"

#include "Handles.h"
#include "Win32Api.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using descriptors::Bytes;
using namespace win32::api;

using Node = FakeHidrawTree::Node;
using Interface = FakeHidrawTree::Interface;

// What the device search sees of one interface, through the Windows operations.
struct Seen {
    std::string path;
    bool opened = false;
    bool attributes = false;
    USHORT vendor = 0;
    USHORT product = 0;
    bool caps = false;
    USHORT input = 0;
    USHORT output = 0;
    friend bool operator==(const Seen&, const Seen&) = default;
    friend void PrintTo(const Seen& s, std::ostream* os)
    {
        *os << s.path << " opened " << s.opened << " attributes " << s.attributes << " " << std::hex << s.vendor << ":"
            << s.product << std::dec << " caps " << s.caps << " " << s.input << "/" << s.output;
    }
};

std::vector<Seen> Search()
{
    GUID hid;
    HidD_GetHidGuid(&hid);
    HDEVINFO set = SetupDiGetClassDevsA(&hid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    EXPECT_NE(set, INVALID_HANDLE_VALUE);
    std::vector<Seen> seen;
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &hid, i, &data); ++i) {
        DWORD size = 0;
        EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &size, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
        std::vector<std::uint64_t> storage(size / sizeof(std::uint64_t) + 1);
        auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_A>(storage.data());
        detail->cbSize = sizeof *detail;
        EXPECT_TRUE(SetupDiGetDeviceInterfaceDetailA(set, &data, detail, size, nullptr, nullptr));

        Seen s;
        s.path = detail->DevicePath;
        HANDLE h = CreateFileA(detail->DevicePath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        s.opened = h != INVALID_HANDLE_VALUE;
        if (s.opened) {
            HIDD_ATTRIBUTES attributes{};
            attributes.Size = sizeof attributes;
            s.attributes = HidD_GetAttributes(h, &attributes);
            s.vendor = attributes.VendorID;
            s.product = attributes.ProductID;
            PHIDP_PREPARSED_DATA preparsed = nullptr;
            HIDP_CAPS caps{};
            s.caps = HidD_GetPreparsedData(h, &preparsed) && HidP_GetCaps(preparsed, &caps) == HIDP_STATUS_SUCCESS;
            if (preparsed)
                HidD_FreePreparsedData(preparsed);
            s.input = caps.InputReportByteLength;
            s.output = caps.OutputReportByteLength;
            CloseHandle(h);
        }
        seen.push_back(s);
    }
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
    SetupDiDestroyDeviceInfoList(set);
    return seen;
}

const char* kKeyboardUevent = "DRIVER=hid-generic\nHID_ID=0003:0000046D:0000C31C\nHID_NAME=Keyboard\n";
const char* kMouseUevent = "DRIVER=hid-generic\nHID_ID=0003:0000045E:000007A5\nHID_NAME=Mouse\n";
const char* kPelmarkUevent = "DRIVER=hid-generic\nHID_ID=0003:00001220:00000004\nHID_NAME=Pelmark\n";

TEST(HidrawHost, EnumeratesInNodeOrderWithWindowsLengths)
{
    FakeHidrawTree tree({
        {"hidraw10", kPelmarkUevent, descriptors::kPelmark},
        {"hidraw2", kMouseUevent, descriptors::kNumbered},
        {"hidraw0", kKeyboardUevent, descriptors::kKeyboard},
        {"hidraw3", "DRIVER=hid-generic\nHID_NAME=no identity\n", descriptors::kPelmark},
        {"hidraw4", kPelmarkUevent, {0xA1, 0x01}},
        {"hidraw5", kPelmarkUevent, descriptors::kPelmark, Node::None},
    });
    fs::create_directories(tree.Sys() / "hidrawX");
    fs::create_directories(tree.Sys() / "other");

    const std::string dev = tree.Dev().string() + "/";
    const std::vector<Seen> expected = {
        {dev + "hidraw0", true, true, 0x046D, 0xC31C, true, 9, 2},
        {dev + "hidraw2", true, true, 0x045E, 0x07A5, true, 5, 8},
        {dev + "hidraw3", true, false, 0, 0, true, 65, 65},
        {dev + "hidraw4", true, true, 0x1220, 0x0004, false, 0, 0},
        {dev + "hidraw5", false},
        {dev + "hidraw10", true, true, 0x1220, 0x0004, true, 65, 65},
    };
    EXPECT_EQ(Search(), expected);
    EXPECT_EQ(win32::OpenHandleCount(), 0u);
}

// An overlapped read on a node, with its event.
class NodeReader {
public:
    explicit NodeReader(const fs::path& node)
        : m_file(CreateFileA(node.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr)),
          m_event(CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
        m_overlapped.hEvent = m_event;
    }
    ~NodeReader()
    {
        CloseHandle(m_file);
        CloseHandle(m_event);
    }
    NodeReader(const NodeReader&) = delete;
    NodeReader& operator=(const NodeReader&) = delete;

    BOOL Start(Bytes& buffer) { return ReadFile(m_file, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr, &m_overlapped); }
    DWORD Poll() { return WaitForSingleObject(m_event, 0); }
    void Cancel() { CancelIo(m_file); }

private:
    HANDLE m_file;
    HANDLE m_event;
    OVERLAPPED m_overlapped{};
};

Bytes Counting(std::size_t length, std::uint8_t first)
{
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

TEST(HidrawHost, ReadsOfUnnumberedReportsGetTheReportIdInFront)
{
    FakeHidrawTree tree({{"hidraw0", kPelmarkUevent, descriptors::kPelmark}});
    NodeReader reader(tree.Dev() / "hidraw0");
    Bytes buffer(65, 0xEE);
    EXPECT_FALSE(reader.Start(buffer));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    EXPECT_EQ(reader.Poll(), WAIT_TIMEOUT);
    EXPECT_EQ(buffer, Bytes(65, 0xEE));

    tree.Send("hidraw0", Counting(64, 1));
    EXPECT_EQ(reader.Poll(), WAIT_OBJECT_0);
    EXPECT_EQ(buffer, Counting(65, 0)) << "0, then the 64 bytes 1, 2, ...";
}

TEST(HidrawHost, ReadsOfNumberedReportsKeepTheirIdAndArePaddedToTheLongest)
{
    FakeHidrawTree tree({{"hidraw0", kMouseUevent, descriptors::kNumbered}});
    NodeReader reader(tree.Dev() / "hidraw0");
    tree.Send("hidraw0", {0x02, 0x34, 0x12});
    Bytes buffer(5, 0xEE);
    EXPECT_TRUE(reader.Start(buffer)) << "a waiting report completes the read at once";
    EXPECT_EQ(buffer, (Bytes{0x02, 0x34, 0x12, 0x00, 0x00}));
}

TEST(HidrawHost, CancelledReadNeverLandsInItsBuffer)
{
    FakeHidrawTree tree({{"hidraw0", kPelmarkUevent, descriptors::kPelmark}});
    NodeReader reader(tree.Dev() / "hidraw0");
    Bytes abandoned(65, 0xEE);
    EXPECT_FALSE(reader.Start(abandoned));
    reader.Cancel();
    EXPECT_EQ(reader.Poll(), WAIT_OBJECT_0) << "the cancelled read has settled";

    tree.Send("hidraw0", Counting(64, 1));
    EXPECT_EQ(reader.Poll(), WAIT_OBJECT_0);
    EXPECT_EQ(abandoned, Bytes(65, 0xEE));

    Bytes next(65, 0xEE);
    EXPECT_TRUE(reader.Start(next));
    EXPECT_EQ(next[1], 1);
}

TEST(HidrawHost, ReadWithABufferShorterThanTheReportIsRefused)
{
    FakeHidrawTree tree({{"hidraw0", kPelmarkUevent, descriptors::kPelmark}});
    NodeReader reader(tree.Dev() / "hidraw0");
    tree.Send("hidraw0", Counting(64, 1));
    Bytes shortBuffer(64, 0xEE);
    EXPECT_FALSE(reader.Start(shortBuffer));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_USER_BUFFER);
    EXPECT_EQ(shortBuffer, Bytes(64, 0xEE));
}

TEST(HidrawHost, WritesGoOutWholeWithTheReportIdByte)
{
    FakeHidrawTree tree({{"hidraw0", kPelmarkUevent, descriptors::kPelmark}});
    HANDLE file = CreateFileA((tree.Dev() / "hidraw0").c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    const Bytes report = Counting(65, 0);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, report.data(), 65, &written, nullptr));
    EXPECT_EQ(written, 65u);
    EXPECT_EQ(tree.Received("hidraw0"), report);
    CloseHandle(file);
}

TEST(HidrawHost, OpensOnlyNodesUnderItsDevFolder)
{
    FakeHidrawTree tree({{"hidraw0", kPelmarkUevent, descriptors::kPelmark}});
    win32::HidrawHost host(tree.Sys(), tree.Dev(), tree.Lock());
    EXPECT_NE(host.Open((tree.Dev() / "hidraw0").string()), nullptr);
    EXPECT_EQ(host.Open((tree.Dev() / "hidraw1").string()), nullptr);
    EXPECT_EQ(host.Open((tree.Dev() / "null").string()), nullptr);
    EXPECT_EQ(host.Open("/dev/hidraw0"), nullptr);
}

TEST(HidrawHost, OnlyTheInterfacesOwnCharacterDeviceIsANode)
{
    FakeHidrawTree tree({
        {"hidraw0", kPelmarkUevent, descriptors::kPelmark, Node::Fifo},
        {"hidraw1", kPelmarkUevent, descriptors::kPelmark, Node::File},
        {"hidraw2", kPelmarkUevent, descriptors::kPelmark, Node::DevNull},
        {"hidraw3", kPelmarkUevent, descriptors::kPelmark},
    });
    std::vector<bool> opened;
    for (const Seen& seen : Search())
        opened.push_back(seen.opened);
    EXPECT_EQ(opened, (std::vector<bool>{false, false, false, true}));
}

TEST(HidrawHost, FifosInPlaceOfSysfsFilesDoNotHoldTheSearch)
{
    Interface fifoUevent{"hidraw0", kPelmarkUevent, descriptors::kPelmark};
    fifoUevent.fifoUevent = true;
    Interface fifoDescriptor{"hidraw1", kPelmarkUevent, descriptors::kPelmark};
    fifoDescriptor.fifoDescriptor = true;
    FakeHidrawTree tree({fifoUevent, fifoDescriptor});

    const std::string dev = tree.Dev().string() + "/";
    const std::vector<Seen> expected = {
        {dev + "hidraw0", true, false, 0, 0, true, 65, 65},
        {dev + "hidraw1", true, true, 0x1220, 0x0004, false, 0, 0},
    };
    EXPECT_EQ(Search(), expected);
}

TEST(HidrawHost, AClaimIsTheNodesAloneUntilItsConnectionCloses)
{
    FakeHidrawTree tree({{"hidraw0", kPelmarkUevent, descriptors::kPelmark}});
    win32::HidrawHost host(tree.Sys(), tree.Dev(), tree.Lock());
    const std::string node = (tree.Dev() / "hidraw0").string();
    auto first = host.Open(node);
    auto second = host.Open(node);
    ASSERT_TRUE(first && second) << "opening alone claims nothing";
    EXPECT_TRUE(first->Claim());
    EXPECT_FALSE(second->Claim());
    EXPECT_EQ(second->Holder(), std::optional<long>(::getpid())) << "the kernel names the holder";
    first.reset();
    EXPECT_TRUE(second->Claim());
}

// The device's lock file, as another node of the same device would reach it.
fs::path DeviceLockFile(const FakeHidrawTree& tree, const std::string& node)
{
    struct stat status {};
    ::stat(node.c_str(), &status);
    return tree.Lock() / ("pelmark-" + std::to_string(major(status.st_rdev)) + "-" + std::to_string(minor(status.st_rdev)) + ".lock");
}

TEST(HidrawHost, AClaimCoversEveryNodeOfTheDeviceAndALookTakesNone)
{
    FakeHidrawTree tree({{"hidraw0", kPelmarkUevent, descriptors::kPelmark}});
    win32::HidrawHost host(tree.Sys(), tree.Dev(), tree.Lock());
    const std::string node = (tree.Dev() / "hidraw0").string();
    auto looker = host.Open(node);
    ASSERT_TRUE(looker);
    EXPECT_FALSE(looker->LookAtClaim().held);
    {
        const mode_t mask = ::umask(077);
        auto holder = host.Open(node);
        ASSERT_TRUE(holder && holder->Claim());
        ::umask(mask);
        const fs::path lock = DeviceLockFile(tree, node);
        struct stat status {};
        ASSERT_EQ(::stat(lock.c_str(), &status), 0) << lock;
        EXPECT_EQ(status.st_mode & 0777, 0644u) << "every user's run must be able to open it";
        // Another node with the same device numbers has another inode: it meets this lock alone.
        const int other = ::open(lock.c_str(), O_RDONLY);
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
        ::close(other);
        const auto view = looker->LookAtClaim();
        EXPECT_TRUE(view.held);
        EXPECT_EQ(view.holder, std::optional<long>(::getpid()));
    }
    EXPECT_FALSE(looker->LookAtClaim().held);
    EXPECT_TRUE(looker->Claim()) << "the looks took nothing";
}

TEST(HidrawHost, ALockFileThatCannotBeOpenedBarsTheClaimAndNoLockFolderLeavesTheNodeLock)
{
    FakeHidrawTree tree({{"hidraw0", kPelmarkUevent, descriptors::kPelmark}});
    const std::string node = (tree.Dev() / "hidraw0").string();
    const fs::path lock = DeviceLockFile(tree, node);
    fs::create_symlink("/dev/null", lock);
    win32::HidrawHost barred(tree.Sys(), tree.Dev(), tree.Lock());
    auto connection = barred.Open(node);
    ASSERT_TRUE(connection);
    EXPECT_FALSE(connection->Claim());
    const std::string barrier = connection->LookAtClaim().barrier;
    EXPECT_NE(barrier.find(lock.string()), std::string::npos) << barrier;
    EXPECT_NE(barrier.find("(owner "), std::string::npos) << barrier;
    connection.reset();

    win32::HidrawHost unlocked(tree.Sys(), tree.Dev(), tree.Lock() / "missing");
    auto first = unlocked.Open(node);
    auto second = unlocked.Open(node);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->Claim());
    EXPECT_FALSE(second->Claim()) << "the node's own lock still holds";
}

// The slot's two handles on the Pelmark, opened on one thread.
bool OpenBothHandles(const std::string& node, HANDLE (&handles)[2])
{
    for (const DWORD flags : {DWORD{0}, FILE_FLAG_OVERLAPPED}) {
        handles[flags ? 1 : 0] = CreateFileA(node.c_str(), GENERIC_READ | GENERIC_WRITE,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, flags, nullptr);
    }
    return handles[0] != INVALID_HANDLE_VALUE && handles[1] != INVALID_HANDLE_VALUE;
}

TEST(HidrawHost, AnotherThreadOrProcessCannotOpenAHeldInterface)
{
    FakeHidrawTree tree({{"hidraw0", kPelmarkUevent, descriptors::kPelmark}});
    const std::string node = (tree.Dev() / "hidraw0").string();
    HANDLE mine[2];
    ASSERT_TRUE(OpenBothHandles(node, mine)) << "one thread's handles share its claim";

    HANDLE theirs[2];
    DWORD error = 0;
    std::thread([&] {
        EXPECT_FALSE(OpenBothHandles(node, theirs));
        error = GetLastError();
    }).join();
    EXPECT_EQ(theirs[0], INVALID_HANDLE_VALUE);
    EXPECT_EQ(error, ERROR_SHARING_VIOLATION);

    const int other = ::open(node.c_str(), O_RDWR | O_NONBLOCK);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "another process's claim fails on the same node";
    CloseHandle(mine[1]);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "held until the last handle closes";
    CloseHandle(mine[0]);
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
}

}  // namespace
