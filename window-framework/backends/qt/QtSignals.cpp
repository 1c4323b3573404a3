#include "QtSignals.h"

#include "DialogWidget.h"
#include "QtBackend.h"
#include "WinApp.h"
#include "WindowCalls.h"
#include "WindowConstants.h"
#include "Wnd.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace framework::qt {

namespace {

// The handler's only way to the GUI thread: a byte down a pipe. Both ends never block, so a
// signal arriving while the pipe is full (signals not yet taken up) is one close among many.
int g_wakeRead = -1;
int g_wakeWrite = -1;

void OnStopSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    const ssize_t written = ::write(g_wakeWrite, &byte, 1);
    (void)written;
    errno = saved;
}

void Catch(int signal, struct sigaction* previous)
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // The upload's reads and writes go on as if nothing had come.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, previous);
}

}  // namespace

StopSignalsClose::StopSignalsClose()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Without the pipe a signal would end the program mid-upload: refuse to start instead.
        std::fprintf(stderr, "%s: no pipe for SIGTERM and SIGHUP: %s\n", AfxGetAppName(), std::strerror(errno));
        std::exit(EXIT_FAILURE);
    }
    g_wakeRead = ends[0];
    g_wakeWrite = ends[1];
    m_notifier = std::make_unique<QSocketNotifier>(g_wakeRead, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { OnSignals(); });
    Catch(SIGTERM, &m_previousTerm);
    Catch(SIGHUP, &m_previousHup);
}

StopSignalsClose::~StopSignalsClose()
{
    sigaction(SIGTERM, &m_previousTerm, nullptr);
    sigaction(SIGHUP, &m_previousHup, nullptr);
    m_notifier.reset();
    ::close(g_wakeWrite);
    ::close(g_wakeRead);
    g_wakeWrite = g_wakeRead = -1;
}

void StopSignalsClose::OnSignals()
{
    char bytes[64];
    while (::read(g_wakeRead, bytes, sizeof bytes) > 0) {
    }
    QtBackend::Installed()->AnswerBoxesWithOk();
    const CWinApp* app = AfxGetApp();
    const HWND main = app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
    // A dialog up over the main window (the About box) ends as its OK would end it, so that the
    // main window's modal loop below it can take up the close.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const auto* dialog = dynamic_cast<const DialogWidget*>(window);
        const HWND record = dialog ? dialog->Window() : nullptr;
        if (record && record != main && record->modal.load() && record->visible.load())
            ::PostMessage(record, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
    }
    if (main)
        ::PostMessage(main, WM_CLOSE);
}

}  // namespace framework::qt
