/*
 * Turns the upload's callbacks into JSON lines on m_out, a bar or step lines on m_err, or, when
 * quiet, the final message alone. Phase and progress calls drop repeats by comparing with the
 * value last shown, and progress also feeds the RunWatch that main hands to the time-out
 * diagnosis. A drawn bar leaves the cursor mid-line, so Notice, PhaseChanged and Finished end that
 * line before they write. In JSON, Finished only stores its text, and Conclude has to follow it to
 * print the result.
 */
#include "TerminalView.h"

#include "FlashTexts.h"
#include "Json.h"

#include "FirmwareUploader.h"
#include "HidDevice.h"

#include <string>

namespace {

constexpr int kPercentStep = 10;  // a line per this many percent, off a terminal
constexpr int kBarWidth = 40;
constexpr int kFullPercent = 100;

struct StatusImage {
    const char* text;
    const char* phase;  // its name in JSON
};

// The image a panel state shows; none for idle, which a terminal leaves out.
const StatusImage* ImageOf(std::int32_t state)
{
    // Static, so the returned pointers outlive the call and PhaseChanged can keep the text pointer
    // and compare it later.
    static constexpr StatusImage kSending{LCD_SENDING_TEXT, "sending"};
    static constexpr StatusImage kBurning{LCD_BURNING_TEXT, "burning"};
    static constexpr StatusImage kDone{LCD_DONE_TEXT, "done"};
    switch (state) {
    case PANEL_SENDING:
        return &kSending;
    case PANEL_BURNING:
        return &kBurning;
    case PANEL_DONE:
        return &kDone;
    default:
        return nullptr;
    }
}

// What the window's completion message says of a single run.
const char* ResultText(std::int32_t result)
{
    switch (result) {
    case UPLOAD_SUCCEEDED:
        return RUN_SUCCEEDED_TEXT;
    case UPLOAD_TIMED_OUT:
        return RUN_TIMED_OUT_TEXT;
    case UPLOAD_NOT_FOUND:
        return RUN_NOT_FOUND_TEXT;
    default:
        return "";
    }
}

}  // namespace

TerminalView::TerminalView(std::FILE* out, std::FILE* err, bool errIsTerminal, FlashOutput output, RunWatch& watch)
    : m_out(out), m_err(err), m_errIsTerminal(errIsTerminal), m_output(output), m_watch(watch)
{
}

void TerminalView::Conclude(const std::string& diagnosis, int status, std::optional<bool> simulatedImageWhole)
{
    if (m_output == FlashOutput::Json) {
        if (!diagnosis.empty())
            Json(JsonLine().Add("event", "diagnosis").Add("text", diagnosis).Text());
        JsonLine result;
        result.Add("event", "result").Add("status", status).Add("text", m_result);
        // Left out when there is no value, so a reader can tell "not simulated" from false.
        if (simulatedImageWhole)
            result.Add("simulated-image-whole", *simulatedImageWhole);
        Json(result.Text());
        return;
    }
    // No EndBarLine is needed here: Finished has already ended the bar's line.
    if (!diagnosis.empty()) {
        std::fprintf(m_err, "%s: %s\n", PROGRAM_NAME, diagnosis.c_str());
        std::fflush(m_err);
    }
}

void TerminalView::Json(const std::string& line)
{
    std::fputs(line.c_str(), m_out);
    // Flushed per object, so that a reader on a pipe gets each event as it happens.
    std::fflush(m_out);
}

void TerminalView::Notice(UploadNotice notice)
{
    switch (notice) {
    case UploadNotice::READ_TIMED_OUT:
        EndBarLine();
        if (m_output == FlashOutput::Json)
            Json(JsonLine().Add("event", "timeout").Add("text", HID_READ_TIMEOUT_TEXT).Text());
        else if (m_output != FlashOutput::Quiet)
            Say(HID_READ_TIMEOUT_TEXT, true);
        break;
    }
}

void TerminalView::Finished(std::int32_t result)
{
    EndBarLine();
    // Only the refusal goes to m_err as a fault; a time-out or a missing device counts as an
    // outcome and goes to m_out.
    const bool refused = result == UPLOAD_TEST_IMAGE_REFUSED;
    const char* text = refused ? RUN_TEST_IMAGE_REFUSED_TEXT : ResultText(result);
    if (m_output == FlashOutput::Json)
        m_result = text;
    else
        Say(text, refused);
}

void TerminalView::Say(const char* text, bool fault)
{
    // Faults go where a script's error output goes; outcomes of an upload to the standard output.
    std::FILE* stream = fault ? m_err : m_out;
    std::fputs(text, stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

void TerminalView::ProgressChanged(int percent)
{
    // The shown percent starts at 0, so a first report of 0 prints nothing, in JSON too.
    if (percent == m_shownPercent)
        return;
    // Kept for the step lines at the end: 27 to 43 goes from step 2 to step 4 and prints only 40,
    // while 43 to 41 prints 40 again because the bar went back.
    const int before = m_shownPercent;
    m_shownPercent = percent;
    // Set ahead of the output branches, so that quiet and JSON runs feed the watch as well.
    m_watch.barPercent = percent;
    if (m_output == FlashOutput::Json) {
        Json(JsonLine().Add("event", "progress").Add("percent", percent).Text());
        return;
    }
    if (m_output == FlashOutput::Quiet)
        return;
    if (m_errIsTerminal) {
        // Takes percent as 0 to 100. The division rounds down: 55 gives 22 of 40 cells and 99
        // gives 39, so the bar is full only at 100.
        const int filled = percent * kBarWidth / kFullPercent;
        std::string bar(static_cast<std::size_t>(kBarWidth), '.');
        bar.replace(0, static_cast<std::size_t>(filled), static_cast<std::size_t>(filled), '#');
        std::fprintf(m_err, "\r[%s] %3d %%", bar.c_str(), percent);
        std::fflush(m_err);
        m_barOnLine = true;
        return;
    }
    // A line for each step reached, and for the bar going back (a new run of the data phases).
    if (percent / kPercentStep != before / kPercentStep || percent < before)
        std::fprintf(m_err, "Progress: %d %%\n", percent / kPercentStep * kPercentStep);
}

void TerminalView::PhaseChanged(std::int32_t state)
{
    const StatusImage* shown = ImageOf(state);
    // Compares pointers, not characters. An idle state returns before m_shownStatus changes, so
    // sending, idle, sending prints one line.
    if (!shown || shown->text == m_shownStatus)
        return;
    m_shownStatus = shown->text;
    if (m_output == FlashOutput::Json) {
        Json(JsonLine().Add("event", "phase").Add("phase", shown->phase).Add("display", shown->text).Text());
        return;
    }
    if (m_output == FlashOutput::Quiet)
        return;
    EndBarLine();
    std::fprintf(m_err, "%s\n", shown->text);
    std::fflush(m_err);
}

void TerminalView::EndBarLine()
{
    // The flag is set only where a bar is drawn, so JSON and quiet runs get no stray newline on
    // m_err.
    if (!m_barOnLine)
        return;
    std::fputc('\n', m_err);
    m_barOnLine = false;
}
