/*
 * Sets up a fake tree with one hidraw node and counts the bytes the host writes into it.
 */
#include "SystemPelmark.h"

namespace {

constexpr char kNode[] = "hidraw0";

}  // namespace

SystemPelmark::SystemPelmark()
    : m_tree({{kNode, "DRIVER=hid-generic\nHID_ID=0003:00001220:00000004\nHID_NAME=Pelmark\n", descriptors::kPelmark}})
{
}

std::size_t SystemPelmark::BytesWritten()
{
    // Each read takes what it returns out of the node, so the total is kept in m_written across
    // calls.
    for (descriptors::Bytes bytes; !(bytes = m_tree.Received(kNode)).empty();)
        m_written += bytes.size();
    return m_written;
}
