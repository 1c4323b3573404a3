#pragma once
// A Pelmark on the system's own host, for tests of what a program does with a real device: the
// hidraw host over a fake tree whose one interface is a Pelmark with a pseudo-terminal as its node.
// Whatever is written into the node can be read back here.

#include "FakeHidrawTree.h"

#include <cstddef>

class SystemPelmark {
public:
    SystemPelmark();

    // Bytes written into the node so far.
    std::size_t BytesWritten();

private:
    FakeHidrawTree m_tree;
    std::size_t m_written = 0;
};
