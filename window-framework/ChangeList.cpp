/*
 * Gathers window changes until TakeAll hands them to `apply`. Each window carries its own change
 * bits, and Mark lists it only when it had none, so repeated changes merge into one call.
 */
#include "ChangeList.h"

namespace framework {

bool ChangeList::Mark(HWND window, UINT changes)
{
    if (window->pendingChanges.fetch_or(changes, std::memory_order_acq_rel) != 0)
        return false;
    {
        std::lock_guard lock(m_mutex);
        m_windows.push_back(window);
    }
    return !m_pending.exchange(true) && !m_catchUpExpected.load();
}

bool ChangeList::StopExpectingCatchUp()
{
    m_catchUpExpected.store(false);
    return m_pending.load();
}

void ChangeList::Forget(HWND window)
{
    std::lock_guard lock(m_mutex);
    std::erase(m_windows, window);
}

void ChangeList::TakeAll(const std::function<void(HWND, UINT)>& apply)
{
    // Cleared before the list is taken, so a Mark arriving from here on can report true again.
    m_pending.store(false);
    std::vector<HWND> windows;
    {
        std::lock_guard lock(m_mutex);
        // Swapped out so that `apply` runs without the lock and may itself call Mark.
        windows.swap(m_windows);
    }
    for (HWND window : windows) {
        if (const UINT changes = window->pendingChanges.exchange(0, std::memory_order_acq_rel))
            apply(window, changes);
    }
}

}  // namespace framework
