/*
 * Turns window changes and message boxes into lines on the two streams. WindowChanged passes the
 * bar's position to ShowProgress and a status image's visibility to ShowStatus; both compare with
 * what was last shown, so a repeat prints nothing. Follow has to come first, since until then no
 * window matches. A terminal bar stays on its line without a newline, and m_barOnLine makes
 * EndBarLine close it before other text follows. In JSON, MessageBox only stores an outcome, which
 * Conclude prints last.
 */
#include "TerminalView.h"

#include "FlashTexts.h"
#include "HidDevice.h"
#include "Json.h"
#include "RunControl.h"
#include "WindowCalls.h"

#include <cstring>
#include <string>

namespace {

constexpr int kPercentStep = 10;  // a line per this many percent, off a terminal
constexpr int kBarWidth = 40;
constexpr int kFullPercent = 100;

}  // namespace

TerminalView::TerminalView(std::FILE* out, std::FILE* err, bool errIsTerminal, FlashOutput output, RunWatch& watch)
    : m_out(out), m_err(err), m_errIsTerminal(errIsTerminal), m_output(output), m_watch(watch)
{
}

// The images are copied but their texts are kept as pointers, so the strings must stay valid while
// the view follows them.
void TerminalView::Follow(HWND progress, const std::array<StatusImage, 3>& images)
{
    m_progress = progress;
    m_images = images;
    ShowStatus();
}

void TerminalView::Finish() { EndBarLine(); }

void TerminalView::Conclude(const std::string& diagnosis, int status)
{
    if (m_output == FlashOutput::Json) {
        if (!diagnosis.empty())
            Json(JsonLine().Add("event", "diagnosis").Add("text", diagnosis).Text());
        Json(JsonLine().Add("event", "result").Add("status", status).Add("text", m_result).Text());
        return;
    }
    if (!diagnosis.empty()) {
        std::fprintf(m_err, "%s: %s\n", PROGRAM_NAME, diagnosis.c_str());
        std::fflush(m_err);
    }
}

void TerminalView::Json(const std::string& line)
{
    // Adds no newline of its own; the flush lets a reader on a pipe see each event as it happens.
    std::fputs(line.c_str(), m_out);
    std::fflush(m_out);
}

void TerminalView::WindowChanged(HWND window, UINT changes)
{
    // m_progress is null before Follow, as are the image slots, so a null window would match them.
    if (!window)
        return;
    if (window == m_progress && (changes & framework::CHANGE_PROGRESS))
        ShowProgress(static_cast<int>(::SendMessage(window, PBM_GETPOS)));
    if (changes & framework::CHANGE_VISIBLE) {
        for (const StatusImage& image : m_images) {
            if (image.window == window) {
                ShowStatus();
                break;
            }
        }
    }
}

int TerminalView::MessageBox(LPCTSTR text, UINT)
{
    EndBarLine();
    const bool timeOut = std::strcmp(text, HID_READ_TIMEOUT_TEXT) == 0;
    if (m_output == FlashOutput::Json) {
        if (timeOut)
            Json(JsonLine().Add("event", "timeout").Add("text", text).Text());
        else
            m_result = text;
        return IDOK;
    }
    if (timeOut && m_output == FlashOutput::Quiet)
        return IDOK;
    // Faults go where a script's error output goes; outcomes of an upload to the standard output.
    const bool fault = timeOut || std::strcmp(text, RUN_TEST_IMAGE_REFUSED_TEXT) == 0;
    std::FILE* stream = fault ? m_err : m_out;
    std::fputs(text, stream);
    std::fputc('\n', stream);
    std::fflush(stream);
    return IDOK;
}

void TerminalView::ShowProgress(int percent)
{
    if (percent == m_shownPercent)
        return;
    // Off a terminal, 38 to 41 prints "Progress: 40 %", 41 to 47 nothing, and 47 to 43 prints 40
    // again because the bar went back. The initial -1 also divides to 0, so a first position of 0
    // prints no line.
    const int before = m_shownPercent;
    m_shownPercent = percent;
    // Set before the early returns below, so the watch follows the bar in JSON and quiet runs too.
    m_watch.barPercent = percent;
    if (m_output == FlashOutput::Json) {
        Json(JsonLine().Add("event", "progress").Add("percent", percent).Text());
        return;
    }
    if (m_output == FlashOutput::Quiet)
        return;
    if (m_errIsTerminal) {
        // 37 % gives 37 * 40 / 100 = 14 marks and 26 dots; percent must lie within 0 to 100 for
        // the bar to keep its width.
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

void TerminalView::ShowStatus()
{
    const StatusImage* shown = nullptr;
    for (const StatusImage& image : m_images) {
        if (image.window && ::IsWindowVisible(image.window))
            shown = &image;
    }
    // Texts are compared by address, not content. While no image is visible the last status is
    // kept, so the same one coming back is not printed twice.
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
    if (!m_barOnLine)
        return;
    std::fputc('\n', m_err);
    m_barOnLine = false;
}
