#pragma once
// The windows whose state changed since a backend's GUI thread last caught up. A window is listed
// once however often it changes in between, with its changes gathered, and only the first change
// after a catch-up asks for a wake-up: the worker never floods the GUI thread.

#include "WindowRecord.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace framework {

class ChangeList {
public:
    // Any thread. True when the GUI thread must be woken for it.
    bool Mark(HWND window, UINT changes);
    // The window's thread, when the window goes.
    void Forget(HWND window);
    // Whether anything is marked.
    bool Pending() const { return m_pending.load(std::memory_order_acquire); }
    // The GUI thread: hands every listed window with its gathered changes to `apply`, and empties
    // the list.
    void TakeAll(const std::function<void(HWND, UINT)>& apply);

private:
    std::mutex m_mutex;
    std::vector<HWND> m_windows;
    std::atomic<bool> m_pending{false};
};

}  // namespace framework
