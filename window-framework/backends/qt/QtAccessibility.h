#pragma once
// The windows as a screen reader meets them through Qt's accessibility (AT-SPI on Linux): a dialog
// named by its title; buttons as push buttons with a Press action, named by their text and
// described by their accessible description; the progress bar with its value; text statics as
// labels. A picture that shows words is a label named by them, and pictures that lie over one
// another are one label whose name is the words of the one shown; pictures without words (a
// panel, dots of light) are decoration, left out of the tree.

#include "WinTypes.h"

namespace framework::qt {

// While it lives, Qt asks it for the interfaces of the backend's widgets.
class AccessibleWindows {
public:
    AccessibleWindows();
    ~AccessibleWindows();
    AccessibleWindows(const AccessibleWindows&) = delete;
    AccessibleWindows& operator=(const AccessibleWindows&) = delete;
};

// GUI thread, in the frame's pass that brings the window's pixels up to date: tells a listening
// screen reader what of `changes` (WindowChange bits) it hears of, so the worker never waits for
// one and a run's many changes reach it at most once a frame.
void TellAccessibility(HWND window, UINT changes);

}  // namespace framework::qt
