#pragma once
// SIGTERM and SIGHUP as a close of the main window: a session's end or a plain `kill` asks the
// window to close, as its close box does, so that a close during an upload waits for the run's end
// like any other. SIGINT keeps its default.

#include <csignal>
#include <memory>

class QSocketNotifier;

namespace framework::qt {

// While it lives (one at a time, on the GUI thread, with a QApplication), either signal posts
// WM_CLOSE to the application's main window; with no main window up the signal is dropped.
class StopSignalsClose {
public:
    StopSignalsClose();
    ~StopSignalsClose();
    StopSignalsClose(const StopSignalsClose&) = delete;
    StopSignalsClose& operator=(const StopSignalsClose&) = delete;

private:
    void CloseMainWindow();

    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previousTerm {};
    struct sigaction m_previousHup {};
};

}  // namespace framework::qt
