#include "ProcessGuard.h"

#include "FlashTexts.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

volatile std::sig_atomic_t g_interrupts = 0;

void Say(const char* text)
{
    // Only what a signal handler may call; a failed write has nowhere to be told.
#ifdef _WIN32
    const int written = ::_write(2, text, static_cast<unsigned>(std::strlen(text)));
#else
    const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
#endif
    (void)written;
}

void OnInterrupt(int)
{
    const bool again = g_interrupts != 0;
    g_interrupts = 1;
    if (again) {
        Say(SECOND_INTERRUPT_TEXT);
        std::_Exit(EXIT_INTERRUPTED);
    }
    Say(FIRST_INTERRUPT_TEXT);
#ifdef _WIN32
    // The runtime puts the default back before each call.
    std::signal(SIGINT, OnInterrupt);
#endif
}

void OnStopRequest(int signal)
{
    Say(DEFERRED_SIGNAL_TEXT);
#ifdef _WIN32
    std::signal(signal, OnStopRequest);
#else
    (void)signal;
#endif
}

#ifndef _WIN32
void Catch(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes go on: the upload is not to notice.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}
#endif

}  // namespace

#ifdef _WIN32

// The console's handles are the system's business: nothing to guard.
void GuardStandardDescriptors() {}

void GuardUploadSignals()
{
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnStopRequest);
    std::signal(SIGBREAK, OnStopRequest);
}

#else

void GuardStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1)
            continue;
        // The lowest free descriptor: this one, since those below it are open by now.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != fd)
            std::_Exit(EXIT_INTERNAL);
    }
}

void GuardUploadSignals()
{
    Catch(SIGPIPE, SIG_IGN);
    Catch(SIGINT, OnInterrupt);
    Catch(SIGHUP, OnStopRequest);
    Catch(SIGTERM, OnStopRequest);
}

#endif
