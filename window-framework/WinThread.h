#pragma once
// Threads. AfxBeginThread starts a worker at once on `proc(param)`; its CWinThread deletes itself
// when the worker returns, so the pointer returned is good only for telling success from failure
// (nullptr: no thread could be started). CWinThread is also the base of the application object.

#include "CmdTarget.h"

#include <functional>

class CWnd;

using AFX_THREADPROC = UINT (*)(LPVOID param);

class CWinThread : public CCmdTarget {
public:
    CWinThread() = default;
    CWinThread(AFX_THREADPROC proc, LPVOID param) : m_pfnThreadProc(proc), m_pThreadParams(param) {}

    CWnd* m_pMainWnd = nullptr;
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;

    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return 0; }
    virtual int Run() { return ExitInstance(); }
};

// `priority` is accepted and not applied: a program's threads share one scheduling priority here.
// `stackSize` 0 gives the default stack. `createFlags` must be 0 (a suspended start is not
// offered); any other value starts nothing. No security attributes are used.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD createFlags = 0, const void* securityAttributes = nullptr);

namespace framework {

// What starts a worker: runs `body` on a new thread with at least `stackSize` bytes of stack
// (0: the default) and returns whether the thread started. Tests install one that refuses, or one
// that keeps the threads so the test can join them. Returns the previous launcher; an empty one
// restores the built-in launcher.
using ThreadLauncher = std::function<bool(std::function<void()> body, UINT stackSize)>;
ThreadLauncher SetThreadLauncher(ThreadLauncher launcher);

}  // namespace framework
