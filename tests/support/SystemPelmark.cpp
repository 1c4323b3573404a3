#include "SystemPelmark.h"

#include "Descriptors.h"
#include "HidrawHost.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

SystemPelmark::SystemPelmark()
{
    char pattern[] = "/tmp/system-pelmark-XXXXXX";
    m_root = ::mkdtemp(pattern);
    const fs::path sys = m_root / "sys/class/hidraw";
    const fs::path dev = m_root / "dev";
    fs::create_directories(sys / "hidraw0/device");
    fs::create_directories(dev);
    std::ofstream(sys / "hidraw0/device/uevent") << "DRIVER=hid-generic\nHID_ID=0003:00001220:00000004\nHID_NAME=Pelmark\n";
    std::ofstream(sys / "hidraw0/device/report_descriptor", std::ios::binary)
        .write(reinterpret_cast<const char*>(descriptors::kPelmark.data()),
               static_cast<std::streamsize>(descriptors::kPelmark.size()));

    // A raw pseudo-terminal passes reports through unchanged, and its node is a character device.
    m_terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(m_terminal, 0);
    EXPECT_EQ(::grantpt(m_terminal), 0);
    EXPECT_EQ(::unlockpt(m_terminal), 0);
    termios raw{};
    EXPECT_EQ(::tcgetattr(m_terminal, &raw), 0);
    ::cfmakeraw(&raw);
    EXPECT_EQ(::tcsetattr(m_terminal, TCSANOW, &raw), 0);
    fs::create_symlink(::ptsname(m_terminal), dev / "hidraw0");
    // The host takes a node only when it is the device that sysfs names.
    struct stat node {};
    EXPECT_EQ(::stat(::ptsname(m_terminal), &node), 0);
    std::ofstream(sys / "hidraw0/dev") << ::major(node.st_rdev) << ':' << ::minor(node.st_rdev) << '\n';

    m_previous = win32::InstallHidHost(std::make_shared<win32::HidrawHost>(sys, dev));
}

SystemPelmark::~SystemPelmark()
{
    win32::InstallHidHost(std::move(m_previous));
    ::close(m_terminal);
    fs::remove_all(m_root);
}

std::size_t SystemPelmark::BytesWritten()
{
    char buffer[4096];
    for (ssize_t n; (n = ::read(m_terminal, buffer, sizeof buffer)) > 0;)
        m_written += static_cast<std::size_t>(n);
    return m_written;
}
