#pragma once
// What a screen reader says of a window beyond its own text: the words a picture shows, what a
// control is. A backend with an accessibility layer reads them; the others keep them only.

#include "WinTypes.h"

#include <string>

namespace framework {

// Any thread; the change reaches the screen reader with the window's next frame.
void SetAccessibleName(HWND window, LPCTSTR name);
void SetAccessibleDescription(HWND window, LPCTSTR description);
std::string AccessibleName(HWND window);
std::string AccessibleDescription(HWND window);

}  // namespace framework
