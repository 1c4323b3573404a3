#pragma once
// The calls posted to the windows' thread, in order: any thread adds, the windows' thread runs.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace framework {

class CallQueue {
public:
    void Push(std::function<void()> call);
    // Runs the calls there are, and those they post, until none is left.
    void RunAll();
    // Waits for a call, or for `ended` (after Wake); empty once `ended`.
    std::function<void()> WaitNext(const std::atomic<bool>& ended);
    // Makes WaitNext look at its `ended` again.
    void Wake();

private:
    std::function<void()> TakeNext();
    // The first call, taken out; under the lock.
    std::function<void()> PopLocked();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_calls;
};

}  // namespace framework
