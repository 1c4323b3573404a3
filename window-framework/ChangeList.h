#pragma once
// The windows whose state changed since a backend's GUI thread last caught up. A window is listed
// once however often it changes in between, with its changes gathered, and only the first change
// after a catch-up asks for a wake-up, and none while the GUI thread has a catch-up coming anyway
// (its frame timer runs): the worker never floods the GUI thread.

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
    bool Pending() const { return m_pending.load(); }
    // The GUI thread: it will catch up soon without being woken, or no longer will. Stopping
    // returns whether something was marked meanwhile, which it must then catch up with.
    void ExpectCatchUp() { m_catchUpExpected.store(true); }
    bool StopExpectingCatchUp();
    // The GUI thread: hands every listed window with its gathered changes to `apply`, and empties
    // the list.
    void TakeAll(const std::function<void(HWND, UINT)>& apply);

private:
    std::mutex m_mutex;
    std::vector<HWND> m_windows;
    // Sequentially consistent, both: a change marked as the GUI thread stops expecting a catch-up
    // is either seen by it or wakes it.
    std::atomic<bool> m_pending{false};
    std::atomic<bool> m_catchUpExpected{false};
};

}  // namespace framework
