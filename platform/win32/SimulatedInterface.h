#pragma once
// Whether an open interface of our layer is a simulated device rather than one on the system's
// own HID host: what a build that carries the test image asks before it writes anything.

#include "WinTypes.h"

namespace win32 {

// False for a handle that names no open interface.
bool IsSimulatedInterface(HANDLE file);

}  // namespace win32
