#pragma once
// SIGTERM and SIGHUP as a close of the main window: a session's end or a plain `kill` asks the
// window to close, as its close box does, so that a close during an upload waits for the run's end
// like any other. Nobody may be there to answer a box any more: from then on every box, those up
// now included, is answered as its OK would be, and a dialog up over the window (the About box)
// ends as its OK would end it, so the program ends once no run is going.
// SIGINT keeps its default.

#include <csignal>
#include <memory>

class QSocketNotifier;

namespace framework::qt {

// While it lives (one at a time, on the GUI thread, with a QApplication and the Qt backend), either
// signal answers the boxes and posts WM_CLOSE to the application's main window, if one is up.
class StopSignalsClose {
public:
    StopSignalsClose();
    ~StopSignalsClose();
    StopSignalsClose(const StopSignalsClose&) = delete;
    StopSignalsClose& operator=(const StopSignalsClose&) = delete;

private:
    void OnSignals();

    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previousTerm {};
    struct sigaction m_previousHup {};
};

}  // namespace framework::qt
