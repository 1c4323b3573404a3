#pragma once
// A fake hidraw tree: a sysfs class folder and a /dev folder in a fresh temporary folder, with the
// real hidraw host installed over them for the fixture's lifetime. Reports the device sends go into
// a node's terminal master side, which is also where the host's writes come out.

#include "Descriptors.h"

#include "HidHost.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FakeHidrawTree {
public:
    // What stands in /dev for an interface: a pseudo-terminal in raw mode, which is a character
    // device like a hidraw node, or one of the things a node must never be taken for.
    enum class Node { Terminal, None, Fifo, File, DevNull };

    // One hidraw interface of the tree.
    struct Interface {
        const char* node;
        const char* uevent;
        descriptors::Bytes descriptor;
        Node kind = Node::Terminal;
        // A FIFO in place of the sysfs file: no writer ever comes.
        bool fifoUevent = false;
        bool fifoDescriptor = false;
    };

    explicit FakeHidrawTree(const std::vector<Interface>& interfaces);
    ~FakeHidrawTree();
    FakeHidrawTree(const FakeHidrawTree&) = delete;
    FakeHidrawTree& operator=(const FakeHidrawTree&) = delete;

    std::filesystem::path Sys() const { return m_root / "sys/class/hidraw"; }
    std::filesystem::path Dev() const { return m_root / "dev"; }
    // Where the devices' lock files go, in place of the system's.
    std::filesystem::path Lock() const { return m_root / "run/lock"; }

    // What the device sends, where the host reads it.
    void Send(const char* node, const descriptors::Bytes& report);

    // What the host has written since the last call (up to 4096 bytes at a time).
    descriptors::Bytes Received(const char* node);

private:
    struct Terminal {
        int master;
        int slave;  // kept open, so the raw mode stays and the master never reads end of file
    };

    std::string OpenTerminal(const char* name, const std::filesystem::path& node);

    std::filesystem::path m_root;
    std::map<std::string, Terminal> m_terminals;
    std::shared_ptr<win32::HidHost> m_previous;
};
