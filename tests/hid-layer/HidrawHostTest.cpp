/*
 * Runs the hidraw host against a fake tree of sysfs, dev and lock folders and checks what the rest
 * of the program gets from it: node order, identities, report lengths, report bytes, and who holds
 * a device. Each test first builds a FakeHidrawTree. It then goes through the current host, as
 * Search and CHidDevice do, or builds a HidrawHost of its own on the tree's three folders. Search
 * flattens a whole device search into plain values, so that one comparison covers it. The claim
 * tests work with kernel file locks, which end when the connection that took them closes.
 */
#include "HidrawHost.h"

#include "Descriptors.h"
#include "FakeHidrawTree.h"

#include "HidDevice.h"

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

using Node = FakeHidrawTree::Node;
using Interface = FakeHidrawTree::Interface;

// What the device search sees of one interface, through the installed host.
struct Seen {
    std::string path;
    // When this is false everything below keeps its default, because Search asks nothing of a
    // connection it did not get.
    bool opened = false;
    bool attributes = false;
    // Vendor and product stay 0 when there is no identity; attributes tells that apart from a
    // device whose IDs really are 0.
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    bool caps = false;
    // Lengths in bytes as Windows counts them, with the report ID byte included: a 64-byte
    // unnumbered report gives 65.
    std::uint16_t input = 0;
    std::uint16_t output = 0;
    friend bool operator==(const Seen&, const Seen&) = default;
    // GoogleTest finds this by argument lookup when a comparison fails. The stream goes back to
    // decimal after the IDs, so lengths print as 65 and not 41.
    friend void PrintTo(const Seen& s, std::ostream* os)
    {
        *os << s.path << " opened " << s.opened << " attributes " << s.attributes << " " << std::hex << s.vendor << ":"
            << s.product << std::dec << " caps " << s.caps << " " << s.input << "/" << s.output;
    }
};

// Opens each node in the order the host lists it and keeps an entry even for one that fails, so
// the result shows both what was listed and how far each node got.
std::vector<Seen> Search()
{
    const std::shared_ptr<win32::HidHost> host = win32::CurrentHidHost();
    std::vector<Seen> seen;
    for (const std::string& path : host->Enumerate()) {
        Seen s;
        s.path = path;
        // Lives for one pass of the loop, so each node is closed before the next is opened.
        const auto connection = host->Open(path);
        s.opened = connection != nullptr;
        if (s.opened) {
            const auto id = connection->Id();
            s.attributes = id.has_value();
            s.vendor = id ? id->vendor : 0;
            s.product = id ? id->product : 0;
            const auto layout = connection->Layout();
            s.caps = layout.has_value();
            s.input = layout ? layout->inputBytes : 0;
            s.output = layout ? layout->outputBytes : 0;
        }
        seen.push_back(s);
    }
    return seen;
}

// HID_ID holds bus, vendor and product in hex; this one must come out as vendor 0x046D and product
// 0xC31C.
const char* kKeyboardUevent = "DRIVER=hid-generic\nHID_ID=0003:0000046D:0000C31C\nHID_NAME=Keyboard\n";
const char* kMouseUevent = "DRIVER=hid-generic\nHID_ID=0003:0000045E:000007A5\nHID_NAME=Mouse\n";
const char* kPelmarkUevent = "DRIVER=hid-generic\nHID_ID=0003:00001220:00000004\nHID_NAME=Pelmark\n";

TEST(HidrawHost, EnumeratesInNodeOrderWithWindowsLengths)
{
    // Listed out of order on purpose: hidraw10 must come after hidraw5, where sorting the names as
    // text would put it before hidraw2.
    FakeHidrawTree tree({
        {"hidraw10", kPelmarkUevent, descriptors::kPelmark},
        {"hidraw2", kMouseUevent, descriptors::kNumbered},
        {"hidraw0", kKeyboardUevent, descriptors::kKeyboard},
        {"hidraw3", "DRIVER=hid-generic\nHID_NAME=no identity\n", descriptors::kPelmark},
        {"hidraw4", kPelmarkUevent, {0xA1, 0x01}},
        {"hidraw5", kPelmarkUevent, descriptors::kPelmark, Node::None},
    });
    // Neither folder is named hidraw plus a number, so neither may appear in the result.
    fs::create_directories(tree.Sys() / "hidrawX");
    fs::create_directories(tree.Sys() / "other");

    const std::string dev = tree.Dev().string() + "/";
    // A fault costs only what depends on it. Without a HID_ID, hidraw3 loses its identity but
    // keeps its lengths; hidraw4's descriptor opens a collection and never ends it, so only the
    // lengths are missing; hidraw5 has no node, so it is listed but does not open.
    const std::vector<Seen> expected = {
        {dev + "hidraw0", true, true, 0x046D, 0xC31C, true, 9, 2},
        {dev + "hidraw2", true, true, 0x045E, 0x07A5, true, 5, 8},
        {dev + "hidraw3", true, false, 0, 0, true, 65, 65},
        {dev + "hidraw4", true, true, 0x1220, 0x0004, false, 0, 0},
        {dev + "hidraw5", false},
        {dev + "hidraw10", true, true, 0x1220, 0x0004, true, 65, 65},
    };
    EXPECT_EQ(Search(), expected);
}

// A slot on the tree's Pelmark, its pauses on a virtual clock.
class NodeSlot {
public:
    NodeSlot() : m_useClock(m_clock) {}

    // As the first member it is destroyed last, after the virtual clock is gone; a test that wants
    // the closing done on that clock calls Close itself.
    CHidDevice slot;

private:
    // Must stay above m_useClock: members are built in this order, and m_useClock refers to this
    // clock.
    win32::VirtualClock m_clock;
    win32::ScopedClock m_useClock;
};

// Consecutive byte values starting at first, wrapping after 255: Counting(4, 254) is 254, 255, 0,
// 1.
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
    NodeSlot node;
    ASSERT_TRUE(node.slot.Open(0));
    tree.Send("hidraw0", Counting(64, 1));
    // 0xEE (238) lies outside the expected 0 to 64, so any byte the read leaves alone shows up.
    Bytes buffer(65, 0xEE);
    node.slot.ReadReport(buffer.data());
    EXPECT_EQ(buffer, Counting(65, 0)) << "0, then the 64 bytes 1, 2, ...";
    node.slot.Close();
}

TEST(HidrawHost, ReadsOfNumberedReportsKeepTheirId)
{
    FakeHidrawTree tree({{"hidraw0", kMouseUevent, descriptors::kNumbered}});
    const auto connection = win32::CurrentHidHost()->Open((tree.Dev() / "hidraw0").string());
    ASSERT_TRUE(connection);
    tree.Send("hidraw0", {0x02, 0x34, 0x12});
    // Five bytes is the longest input report of this descriptor, ID included. The report sent has
    // three, so length must say where it ends.
    Bytes buffer(5, 0xEE);
    std::size_t length = 0;
    EXPECT_EQ(connection->Read(buffer, length, win32::Clock::Duration::zero()), win32::ReadOutcome::Report)
        << "a waiting report is read at once";
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length)), (Bytes{0x02, 0x34, 0x12}));
}

TEST(HidrawHost, WritesGoOutWholeWithTheReportIdByte)
{
    FakeHidrawTree tree({{"hidraw0", kPelmarkUevent, descriptors::kPelmark}});
    const auto connection = win32::CurrentHidHost()->Open((tree.Dev() / "hidraw0").string());
    ASSERT_TRUE(connection);
    // The leading 0 is the report ID. hidraw takes it as the first byte of every write, even for a
    // device without numbered reports, so all 65 bytes must reach the node.
    const Bytes report = Counting(65, 0);
    EXPECT_TRUE(connection->Write(report));
    EXPECT_EQ(tree.Received("hidraw0"), report);
}

TEST(HidrawHost, OpensOnlyNodesUnderItsDevFolder)
{
    FakeHidrawTree tree({{"hidraw0", kPelmarkUevent, descriptors::kPelmark}});
    win32::HidrawHost host(tree.Sys(), tree.Dev(), tree.Lock());
    EXPECT_NE(host.Open((tree.Dev() / "hidraw0").string()), nullptr);
    EXPECT_EQ(host.Open((tree.Dev() / "hidraw1").string()), nullptr);
    EXPECT_EQ(host.Open((tree.Dev() / "null").string()), nullptr);
    // Outside the tree's dev folder, so it is refused even on a machine that has such a node.
    EXPECT_EQ(host.Open("/dev/hidraw0"), nullptr);
}

TEST(HidrawHost, OnlyTheInterfacesOwnCharacterDeviceIsANode)
{
    // A DevNull node is a character device too, so checking the file type alone would not turn it
    // away. The plain hidraw3 shows that a proper node still opens.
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
    // Opening a FIFO for reading normally waits until a writer comes, and none ever does here: a
    // host that waited would hang this test, not fail it.
    Interface fifoUevent{"hidraw0", kPelmarkUevent, descriptors::kPelmark};
    fifoUevent.fifoUevent = true;
    Interface fifoDescriptor{"hidraw1", kPelmarkUevent, descriptors::kPelmark};
    fifoDescriptor.fifoDescriptor = true;
    FakeHidrawTree tree({fifoUevent, fifoDescriptor});

    const std::string dev = tree.Dev().string() + "/";
    // Each FIFO counts as an unreadable file: the first interface loses its identity, the second
    // its lengths, and both still open.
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
    // A flock lock belongs to the open file, not to the process, so two connections in one process
    // compete just as two processes would.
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
    // st_rdev is the number of the device the node stands for, so every node of one device leads
    // to the same name: major 240, minor 3 gives pelmark-240-3.lock.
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
        // Under this mask a file created with mode 0644 would end up 0600, so the check below
        // passes only if the host sets the mode regardless of the mask.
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
        // flock grants an exclusive lock on a read-only descriptor too, so read permission is all
        // another user needs to meet this lock.
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
        ::close(other);
        const auto view = looker->LookAtClaim();
        EXPECT_TRUE(view.held);
        EXPECT_EQ(view.holder, std::optional<long>(::getpid()));
    }
    // The holder went out of scope with the block above, and its claim went with it.
    EXPECT_FALSE(looker->LookAtClaim().held);
    EXPECT_TRUE(looker->Claim()) << "the looks took nothing";
}

TEST(HidrawHost, ALockFileThatCannotBeOpenedBarsTheClaimAndNoLockFolderLeavesTheNodeLock)
{
    FakeHidrawTree tree({{"hidraw0", kPelmarkUevent, descriptors::kPelmark}});
    const std::string node = (tree.Dev() / "hidraw0").string();
    const fs::path lock = DeviceLockFile(tree, node);
    // A link to a file that would open without trouble stands where the lock file belongs; the
    // host must refuse it rather than follow it.
    fs::create_symlink("/dev/null", lock);
    win32::HidrawHost barred(tree.Sys(), tree.Dev(), tree.Lock());
    auto connection = barred.Open(node);
    ASSERT_TRUE(connection);
    EXPECT_FALSE(connection->Claim());
    // The barrier must name the path and its owner, so that a user can tell which file is in the
    // way.
    const std::string barrier = connection->LookAtClaim().barrier;
    EXPECT_NE(barrier.find(lock.string()), std::string::npos) << barrier;
    EXPECT_NE(barrier.find("(owner "), std::string::npos) << barrier;
    // Closed first, so that nothing this connection holds on the node can affect the claims below.
    connection.reset();

    win32::HidrawHost unlocked(tree.Sys(), tree.Dev(), tree.Lock() / "missing");
    auto first = unlocked.Open(node);
    auto second = unlocked.Open(node);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->Claim());
    EXPECT_FALSE(second->Claim()) << "the node's own lock still holds";
}

TEST(HidrawHost, AnotherThreadOrProcessCannotOpenAHeldInterface)
{
    FakeHidrawTree tree({{"hidraw0", kPelmarkUevent, descriptors::kPelmark}});
    const std::string node = (tree.Dev() / "hidraw0").string();
    NodeSlot mine;
    ASSERT_TRUE(mine.slot.Open(0)) << "the slot's two connections share its claim";

    std::thread([&] {
        CHidDevice theirs;
        EXPECT_FALSE(theirs.Open(0));
    }).join();

    // Opened apart from the slot, so its lock competes with the slot's as one from another process
    // would.
    const int other = ::open(node.c_str(), O_RDWR | O_NONBLOCK);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "another process's claim fails on the same node";
    mine.slot.Close();
    // The same descriptor that was refused above now gets the lock, so closing the slot is what
    // released it.
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "held until the slot closes";
    ::close(other);
}

}  // namespace
