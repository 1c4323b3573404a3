#include "FakeHidrawTree.h"

#include "HidrawHost.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

namespace fs = std::filesystem;
using descriptors::Bytes;

namespace {

// The device numbers a node is given in sysfs when it is no terminal: a hidraw major's.
constexpr const char* kHidrawDeviceNumbers = "241:0\n";

void WriteOrFifo(const fs::path& file, const Bytes& content, bool fifo)
{
    if (fifo)
        ::mkfifo(file.c_str(), 0600);
    else
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

}  // namespace

FakeHidrawTree::FakeHidrawTree(const std::vector<Interface>& interfaces)
{
    char pattern[] = "/tmp/hidraw-tree-XXXXXX";
    m_root = ::mkdtemp(pattern);
    fs::create_directories(Sys());
    fs::create_directories(Dev());
    for (const Interface& i : interfaces) {
        const fs::path device = Sys() / i.node / "device";
        fs::create_directories(device);
        WriteOrFifo(device / "uevent", Bytes(i.uevent, i.uevent + std::strlen(i.uevent)), i.fifoUevent);
        WriteOrFifo(device / "report_descriptor", i.descriptor, i.fifoDescriptor);
        std::string numbers = kHidrawDeviceNumbers;
        const fs::path node = Dev() / i.node;
        switch (i.kind) {
        case Node::Terminal:
            numbers = OpenTerminal(i.node, node);
            break;
        case Node::None:
            break;
        case Node::Fifo:
            ::mkfifo(node.c_str(), 0600);
            break;
        case Node::File:
            std::ofstream(node) << "";
            break;
        case Node::DevNull:
            fs::create_symlink("/dev/null", node);
            break;
        }
        std::ofstream(Sys() / i.node / "dev") << numbers;
    }
    fs::create_directories(Lock());
    m_previous = win32::InstallHidHost(std::make_shared<win32::HidrawHost>(Sys(), Dev(), Lock()));
}

FakeHidrawTree::~FakeHidrawTree()
{
    win32::InstallHidHost(std::move(m_previous));
    for (const auto& [node, terminal] : m_terminals) {
        ::close(terminal.master);
        ::close(terminal.slave);
    }
    fs::remove_all(m_root);
}

void FakeHidrawTree::Send(const char* node, const Bytes& report)
{
    ASSERT_EQ(::write(m_terminals.at(node).master, report.data(), report.size()), static_cast<ssize_t>(report.size()));
}

Bytes FakeHidrawTree::Received(const char* node)
{
    Bytes bytes(4096);
    const ssize_t n = ::read(m_terminals.at(node).master, bytes.data(), bytes.size());
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
}

// The terminal's slave side at `node`; its device numbers as sysfs gives them.
std::string FakeHidrawTree::OpenTerminal(const char* name, const fs::path& node)
{
    Terminal t{::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK), -1};
    EXPECT_GE(t.master, 0);
    EXPECT_EQ(::grantpt(t.master), 0);
    EXPECT_EQ(::unlockpt(t.master), 0);
    const std::string slave = ::ptsname(t.master);
    t.slave = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
    termios raw{};
    ::tcgetattr(t.slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(t.slave, TCSANOW, &raw);
    fs::create_symlink(slave, node);
    struct stat status {};
    ::stat(slave.c_str(), &status);
    m_terminals.emplace(name, t);
    return std::to_string(major(status.st_rdev)) + ":" + std::to_string(minor(status.st_rdev)) + "\n";
}
