#include "CallQueue.h"

namespace framework {

void CallQueue::Push(std::function<void()> call)
{
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    m_changed.notify_all();
}

std::function<void()> CallQueue::PopLocked()
{
    if (m_calls.empty())
        return {};
    std::function<void()> call = std::move(m_calls.front());
    m_calls.pop_front();
    return call;
}

std::function<void()> CallQueue::TakeNext()
{
    std::lock_guard lock(m_mutex);
    return PopLocked();
}

// One call at a time, outside the lock: a call may post, or run a nested loop that takes calls.
void CallQueue::RunAll()
{
    while (std::function<void()> call = TakeNext())
        call();
}

std::function<void()> CallQueue::WaitNext(const std::atomic<bool>& ended)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_calls.empty() || ended.load(); });
    return ended.load() ? std::function<void()>() : PopLocked();
}

void CallQueue::Wake()
{
    { std::lock_guard lock(m_mutex); }
    m_changed.notify_all();
}

}  // namespace framework
