/*
 * Starts worker threads through a replaceable launcher, by default one that creates detached
 * pthreads. AfxBeginThread wraps the procedure in a CWinThread, which the launched body deletes
 * once the procedure returns. The returned pointer is therefore good only until then, and the
 * caller must not delete it.
 */
#include "WinThread.h"

#include <pthread.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

namespace {

#ifdef PTHREAD_STACK_MIN
const std::size_t kSmallestStack = static_cast<std::size_t>(PTHREAD_STACK_MIN);
#else
const std::size_t kSmallestStack = 64 * 1024;  // Windows reserves stacks in 64 KiB steps
#endif

bool LaunchDetachedThread(std::function<void()> body, UINT stackSize)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    bool ready = pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0;
    if (ready && stackSize != 0) {
        // A size of 0 keeps the system's default stack. A smaller request than the minimum is
        // raised to it, since pthread_attr_setstacksize rejects such sizes.
        const std::size_t size = std::max<std::size_t>(stackSize, kSmallestStack);
        ready = pthread_attr_setstacksize(&attributes, size) == 0;
    }
    auto task = std::make_unique<std::function<void()>>(std::move(body));
    pthread_t thread;
    const bool started = ready && pthread_create(&thread, &attributes, [](void* argument) -> void* {
        // The new thread takes ownership of the heap copy and frees it when the body ends.
        const std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(argument));
        (*run)();
        return nullptr;
    }, task.get()) == 0;
    pthread_attr_destroy(&attributes);
    if (started)
        task.release();
    return started;
}

std::mutex g_launcherMutex;
framework::ThreadLauncher g_launcher = LaunchDetachedThread;

}  // namespace

namespace framework {

ThreadLauncher SetThreadLauncher(ThreadLauncher launcher)
{
    std::lock_guard lock(g_launcherMutex);
    return std::exchange(g_launcher, launcher ? std::move(launcher) : ThreadLauncher(LaunchDetachedThread));
}

}  // namespace framework

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int, UINT stackSize, DWORD createFlags, const void*)
{
    if (!proc || createFlags != 0)
        return nullptr;
    framework::ThreadLauncher launcher;
    {
        std::lock_guard lock(g_launcherMutex);
        launcher = g_launcher;
    }
    auto* thread = new CWinThread(proc, param);
    const bool started = launcher([thread] {
        thread->m_pfnThreadProc(thread->m_pThreadParams);
        delete thread;
    }, stackSize);
    if (!started) {
        // A launcher that returns false must not have run the body, or the object would be deleted
        // twice.
        delete thread;
        return nullptr;
    }
    return thread;
}
