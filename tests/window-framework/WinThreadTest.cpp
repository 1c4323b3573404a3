// Workers: started at once with their pointer, their thread object gone when they end, and no
// object at all when no thread could be started.

#include "WinThread.h"

#include <gtest/gtest.h>

#include "ThreadStack.h"

#include <future>
#include <thread>
#include <vector>

namespace {

// Starts workers on threads the test joins, so each has ended (and deleted its thread object)
// before the test looks.
class JoinedThreads {
public:
    JoinedThreads()
        : m_previous(framework::SetThreadLauncher([this](std::function<void()> body, UINT) {
              m_threads.emplace_back(std::move(body));
              return true;
          }))
    {
    }
    ~JoinedThreads()
    {
        JoinAll();
        framework::SetThreadLauncher(m_previous);
    }
    void JoinAll()
    {
        for (std::thread& thread : m_threads)
            thread.join();
        m_threads.clear();
    }

private:
    std::vector<std::thread> m_threads;
    framework::ThreadLauncher m_previous;
};

struct Work {
    std::promise<std::thread::id> ran;
};

UINT RecordThread(LPVOID param)
{
    static_cast<Work*>(param)->ran.set_value(std::this_thread::get_id());
    return 0;
}

UINT MeasureStack(LPVOID param)
{
    static_cast<std::promise<std::size_t>*>(param)->set_value(CurrentThreadStackSize());
    return 0;
}

}  // namespace

TEST(AfxBeginThread, RunsTheFunctionWithItsPointerOnAnotherThread)
{
    Work work;
    std::future<std::thread::id> ran = work.ran.get_future();
    EXPECT_NE(AfxBeginThread(RecordThread, &work), nullptr);
    EXPECT_NE(ran.get(), std::this_thread::get_id());
}

TEST(AfxBeginThread, ThreadObjectOfAnEndedWorkerIsGone)
{
    JoinedThreads threads;
    for (int i = 0; i < 3; ++i) {
        Work work;
        std::future<std::thread::id> ran = work.ran.get_future();
        ASSERT_NE(AfxBeginThread(RecordThread, &work, THREAD_PRIORITY_NORMAL, 0, 0), nullptr);
        ran.get();
    }
    threads.JoinAll();  // a thread object left behind is a leak the sanitizer build reports
}

TEST(AfxBeginThread, GivesTheStackAskedFor)
{
    constexpr UINT STACK = 4u << 20;
    std::promise<std::size_t> size;
    std::future<std::size_t> measured = size.get_future();
    ASSERT_NE(AfxBeginThread(MeasureStack, &size, THREAD_PRIORITY_NORMAL, STACK), nullptr);
    EXPECT_GE(measured.get(), STACK);
}

TEST(AfxBeginThread, ReturnsNullWhenNoThreadStarts)
{
    const framework::ThreadLauncher previous =
        framework::SetThreadLauncher([](std::function<void()>, UINT) { return false; });
    Work work;
    EXPECT_EQ(AfxBeginThread(RecordThread, &work), nullptr);
    framework::SetThreadLauncher(previous);

    constexpr DWORD CREATE_SUSPENDED = 0x00000004;
    EXPECT_EQ(AfxBeginThread(RecordThread, &work, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED), nullptr)
        << "a suspended start is not offered";
    EXPECT_EQ(AfxBeginThread(nullptr, &work), nullptr);
}
