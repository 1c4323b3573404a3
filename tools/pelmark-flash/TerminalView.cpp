#include "TerminalView.h"

#include "HidDevice.h"
#include "RunControl.h"
#include "WindowCalls.h"

#include <cstring>
#include <string>

namespace {

constexpr int kPercentStep = 10;  // a line per this many percent, off a terminal
constexpr int kBarWidth = 40;
constexpr int kFullPercent = 100;

}  // namespace

TerminalView::TerminalView(std::FILE* out, std::FILE* err, bool errIsTerminal)
    : m_out(out), m_err(err), m_errIsTerminal(errIsTerminal)
{
}

void TerminalView::Follow(HWND progress, const std::array<StatusImage, 4>& images)
{
    m_progress = progress;
    m_images = images;
    ShowStatus();
}

void TerminalView::Finish() { EndBarLine(); }

void TerminalView::WindowChanged(HWND window, UINT changes)
{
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
    // Faults go where a script's error output goes; outcomes of an upload to the standard output.
    const bool fault = std::strcmp(text, HID_READ_TIMEOUT_TEXT) == 0 || std::strcmp(text, RUN_TEST_IMAGE_REFUSED_TEXT) == 0;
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
    const int before = m_shownPercent;
    m_shownPercent = percent;
    if (m_errIsTerminal) {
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
    const char* shown = nullptr;
    for (const StatusImage& image : m_images) {
        if (image.window && ::IsWindowVisible(image.window))
            shown = image.text;
    }
    if (!shown || shown == m_shownStatus)
        return;
    m_shownStatus = shown;
    EndBarLine();
    std::fprintf(m_err, "%s\n", shown);
    std::fflush(m_err);
}

void TerminalView::EndBarLine()
{
    if (!m_barOnLine)
        return;
    std::fputc('\n', m_err);
    m_barOnLine = false;
}
