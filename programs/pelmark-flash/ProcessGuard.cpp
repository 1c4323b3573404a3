#include "ProcessGuard.h"

#include "ChildProcess.h"
#include "FlashTexts.h"

#include <atomic>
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
// Reports the Pelmark took; the upload has begun once one went out, or once --all started its runs.
std::atomic<long> g_reportsWritten{0};
std::atomic<bool> g_begun{false};
std::atomic<bool> g_json{false};
static_assert(std::atomic<long>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "read by signal handlers");

constexpr int kSignalStatusBase = 128;
constexpr int kDecimal = 10;

// Only what a signal handler may call; a failed write has nowhere to be told.
void SayTo(int fd, const char* text);

void Say(const char* text) { SayTo(2, text); }

void SayTo(int fd, const char* text)
{
#ifdef _WIN32
    const int written = ::_write(fd, text, static_cast<unsigned>(std::strlen(text)));
#else
    const ssize_t written = ::write(fd, text, std::strlen(text));
#endif
    (void)written;
}

// `value` in decimal into `text`, which holds at least 24 characters. Only what a handler may do.
const char* Decimal(long value, char* text)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % kDecimal);
        value /= kDecimal;
    } while (value > 0 && n < static_cast<int>(sizeof digits));
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    text[n] = '\0';
    return text;
}

// Nothing has gone to the Pelmark: nothing to protect, the program ends at once.
[[noreturn]] void EndBeforeTheUpload(int signal)
{
    const int status = kSignalStatusBase + signal;
    char number[24];
    Say("\npelmark-flash: ");
    Say(STOPPED_BEFORE_UPLOAD_TEXT);
    Say("\n");
    if (g_json.load()) {
        SayTo(1, "{\"event\":\"result\",\"status\":");
        SayTo(1, Decimal(status, number));
        SayTo(1, ",\"text\":\"");
        SayTo(1, STOPPED_BEFORE_UPLOAD_TEXT);
        SayTo(1, "\"}\n");
    }
    std::_Exit(status);
}

void OnInterrupt(int signal)
{
    if (!g_begun.load())
        EndBeforeTheUpload(signal);
    const bool again = g_interrupts != 0;
    g_interrupts = 1;
    if (again) {
        // The runs of --all, in groups of their own, stop with this one.
        StopChildren();
        if (const long written = g_reportsWritten.load(); written > 0) {
            char number[24];
            Say(STOPPED_AFTER_TEXT);
            Say(Decimal(written, number));
            Say(STOPPED_AFTER_REPORTS_TEXT);
        } else {
            Say(SECOND_INTERRUPT_TEXT);
        }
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
    if (!g_begun.load())
        EndBeforeTheUpload(signal);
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

void MarkUploadBegun() { g_begun.store(true); }

void CountReportWritten()
{
    g_reportsWritten.fetch_add(1);
    g_begun.store(true);
}

#ifdef _WIN32

// The console's handles are the system's business: nothing to guard.
void GuardStandardDescriptors() {}

void GuardUploadSignals(bool json)
{
    g_json.store(json);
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

void GuardUploadSignals(bool json)
{
    g_json.store(json);
    Catch(SIGPIPE, SIG_IGN);
    Catch(SIGINT, OnInterrupt);
    Catch(SIGQUIT, OnInterrupt);
    Catch(SIGHUP, OnStopRequest);
    Catch(SIGTERM, OnStopRequest);
}

#endif
