#pragma once
// A Pelmark on the system's own host, for tests of what a program does with a real device: the
// hidraw host over a fake sysfs tree and /dev folder, whose one interface is a Pelmark with a
// pseudo-terminal as its node. Whatever is written into the node can be read back here.

#include "HidHost.h"

#include <cstddef>
#include <filesystem>
#include <memory>

class SystemPelmark {
public:
    SystemPelmark();
    ~SystemPelmark();
    SystemPelmark(const SystemPelmark&) = delete;
    SystemPelmark& operator=(const SystemPelmark&) = delete;

    // Bytes written into the node so far.
    std::size_t BytesWritten();

private:
    std::filesystem::path m_root;
    int m_terminal = -1;  // the pseudo-terminal's controlling side
    std::size_t m_written = 0;
    std::shared_ptr<win32::HidHost> m_previous;
};
