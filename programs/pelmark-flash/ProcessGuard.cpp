#include "ProcessGuard.h"

#include "ChildProcess.h"
#include "FlashTexts.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

volatile std::sig_atomic_t g_interrupts = 0;
// Reports the Pelmark took.
std::atomic<long> g_reportsWritten{0};
// The upload has begun once the Pelmark took a report, or once --all started its runs. Before that,
// while a report is being offered, a signal cannot know whether it goes out: it waits for the write.
enum Stage : int { BEFORE_THE_UPLOAD, OFFERING_THE_FIRST, UPLOAD_BEGUN, ENDING };
std::atomic<int> g_stage{BEFORE_THE_UPLOAD};
// The signal that came while the first report was being offered; 0 for none.
std::atomic<int> g_heldSignal{0};
std::atomic<bool> g_json{false};
static_assert(std::atomic<long>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free,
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

// A signal before the upload has begun ends the program at once when nothing is being offered, and
// waits for the write when a report is; true when the signal is one during the upload.
bool DuringTheUpload(int signal)
{
    int stage = BEFORE_THE_UPLOAD;
    if (g_stage.compare_exchange_strong(stage, ENDING))
        EndBeforeTheUpload(signal);
    if (stage == OFFERING_THE_FIRST) {
        int none = 0;
        g_heldSignal.compare_exchange_strong(none, signal);
        return false;
    }
    return stage == UPLOAD_BEGUN;
}

void OnInterrupt(int signal)
{
#ifdef _WIN32
    // The runtime puts the default back before each call.
    std::signal(SIGINT, OnInterrupt);
#endif
    if (!DuringTheUpload(signal))
        return;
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
}

void OnStopRequest(int signal)
{
#ifdef _WIN32
    std::signal(signal, OnStopRequest);
#endif
    if (DuringTheUpload(signal))
        Say(DEFERRED_SIGNAL_TEXT);
}

// Ctrl-C, or Ctrl-\\ where there is one.
bool IsInterrupt(int signal)
{
#ifdef SIGQUIT
    if (signal == SIGQUIT)
        return true;
#endif
    return signal == SIGINT;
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

void MarkUploadBegun() { g_stage.store(UPLOAD_BEGUN); }

void OfferingReport()
{
    int stage = BEFORE_THE_UPLOAD;
    if (g_stage.load() == UPLOAD_BEGUN || g_stage.compare_exchange_strong(stage, OFFERING_THE_FIRST))
        return;
    // A signal is ending the program on another thread: no report may go out after its words.
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

void ReportOffered(bool taken)
{
    if (taken)
        g_reportsWritten.fetch_add(1);
    if (g_stage.load() == UPLOAD_BEGUN)
        return;
    g_stage.store(taken ? UPLOAD_BEGUN : BEFORE_THE_UPLOAD);
    // A signal held for the write is answered now, as the write's outcome makes it.
    if (const int held = g_heldSignal.exchange(0)) {
        if (!taken)
            EndBeforeTheUpload(held);
        if (IsInterrupt(held))
            OnInterrupt(held);
        else
            OnStopRequest(held);
    }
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
