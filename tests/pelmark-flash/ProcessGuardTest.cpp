// A stop signal that comes while the first report is being offered: it waits for the write, and
// whether the Pelmark took the report decides what it does. Each case runs in a child of its own,
// since the guard ends the process.

#include "FlashTexts.h"
#include "ProcessGuard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int status = -1;
    std::string said;
};

// The child offers the first report, takes `signal` during the write, sees the write end as
// `taken` says, and then takes the same signal again.
Outcome OfferFirstReport(int signal, bool taken)
{
    int err[2];
    if (::pipe(err) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[0]);
        ::close(err[1]);
        GuardUploadSignals(false);
        OfferingReport();
        std::raise(signal);
        ReportOffered(taken);
        std::raise(signal);
        std::_Exit(EXIT_SUCCESS);
    }
    ::close(err[1]);
    Outcome outcome;
    char buffer[512];
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;)
        outcome.said.append(buffer, static_cast<std::size_t>(n));
    ::close(err[0]);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

TEST(ProcessGuard, ASignalDuringTheFirstWriteWaitsForItsOutcome)
{
    const struct {
        const char* name;
        int signal;
        bool taken;
        int status;
        std::string said;
    } cases[] = {
        {"StopNothingTaken", SIGTERM, false, 128 + SIGTERM, STOPPED_BEFORE_UPLOAD_TEXT},
        {"StopReportTaken", SIGTERM, true, EXIT_SUCCESS, DEFERRED_SIGNAL_TEXT},
        {"CtrlCNothingTaken", SIGINT, false, 128 + SIGINT, STOPPED_BEFORE_UPLOAD_TEXT},
        {"CtrlCReportTaken", SIGINT, true, EXIT_INTERRUPTED, std::string(STOPPED_AFTER_TEXT) + "1" + STOPPED_AFTER_REPORTS_TEXT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = OfferFirstReport(c.signal, c.taken);
        EXPECT_EQ(outcome.status, c.status) << outcome.said;
        EXPECT_NE(outcome.said.find(c.said), std::string::npos) << outcome.said;
        if (c.taken) {
            EXPECT_EQ(outcome.said.find(STOPPED_BEFORE_UPLOAD_TEXT), std::string::npos) << outcome.said;
        }
    }
}

}  // namespace
