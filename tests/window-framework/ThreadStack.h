#pragma once
// The size of the calling thread's stack, as the system reserved it.

#include <cstddef>

std::size_t CurrentThreadStackSize();
