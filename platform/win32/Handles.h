#pragma once
// What tests see of our layer's handle table: how many handles are open (to show that everything
// a search or a close should release was released), and its limit, which stands for the
// process's handle quota (a test lowers it to make a handle or event fail).

#include <cstddef>

namespace win32 {

std::size_t OpenHandleCount();

// Returns the limit it replaces.
std::size_t SetHandleLimit(std::size_t limit);

}  // namespace win32
