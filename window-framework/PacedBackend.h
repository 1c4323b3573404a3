#pragma once
// A backend whose GUI thread shows its windows' state at most once a frame (FramePacer) and runs
// the calls posted to it, both whenever it is woken. A window changed on any thread is marked
// once, and the GUI thread woken once, however often the window changes before the GUI thread
// catches up. A backend adds how its GUI thread is woken and timed, and its peers: how one is
// brought to its record's state and how one goes.

#include "Backend.h"
#include "CallQueue.h"
#include "FramePacer.h"

namespace framework {

class PacedBackend : public Backend {
public:
    void WindowDestroyed(HWND window) final;
    void WindowChanged(HWND window, UINT changes) final;
    void Post(std::function<void()> call) final;

    // Applies every pending state change now (GUI thread).
    void FlushChanges();

protected:
    PacedBackend();

    // The GUI thread: it was woken; its frame timer ran out.
    void CatchUp();
    void FrameTimerDue();

private:
    // Any thread: the GUI thread is to call CatchUp soon.
    virtual void Wake() = 0;
    // FrameTimerDue once, on the GUI thread, after `milliseconds`.
    virtual void StartFrameTimer(int milliseconds) = 0;
    // Brings the window's peer to its record's state; `changes`: WindowChange bits.
    virtual void Sync(HWND window, UINT changes) = 0;
    // After each catch-up, once every changed window is synced.
    virtual void Synced() {}
    // The window's record is going: its peer goes too.
    virtual void DestroyPeer(HWND window) = 0;

    FramePacer m_pacer;
    CallQueue m_calls;
};

}  // namespace framework
