#pragma once
// What a user would see of the upload window, as terminal output: the progress on standard error
// (a bar on a terminal, a line per tenth otherwise), a line each time the visible status image
// changes, and the message boxes, answered at once: the read time-out and the test image's refusal
// on standard error, every other text (the completion message) on standard output. Quiet, the
// completion message and the refusal alone; as JSON, one object per line on standard output, the
// result held back for the program's last line. An output that has gone away fails its writes and
// nothing more.

#include "CommandLine.h"
#include "Diagnosis.h"
#include "HeadlessBackend.h"

#include <array>
#include <cstdio>
#include <string>

class TerminalView final : public framework::headless::Observer {
public:
    TerminalView(std::FILE* out, std::FILE* err, bool errIsTerminal, FlashOutput output, RunWatch& watch);

    struct StatusImage {
        HWND window;
        const char* text;
        const char* phase;  // its name in JSON
    };
    // From now on the bar and the status images are followed; the status shown now is printed.
    void Follow(HWND progress, const std::array<StatusImage, 3>& images);
    // Ends a bar that is still on its line.
    void Finish();
    // The run's last words: the diagnosis (empty: none) on standard error, or as JSON; then, as
    // JSON, the result with the program's exit status.
    void Conclude(const std::string& diagnosis, int status);

    void WindowChanged(HWND window, UINT changes) override;
    int MessageBox(LPCTSTR text, UINT type) override;

private:
    void ShowProgress(int percent);
    void ShowStatus();
    void EndBarLine();

    void Json(const std::string& line);

    std::FILE* m_out;
    std::FILE* m_err;
    const bool m_errIsTerminal;
    const FlashOutput m_output;
    RunWatch& m_watch;
    std::string m_result;  // the completion message, for the JSON result
    HWND m_progress = nullptr;
    std::array<StatusImage, 3> m_images{};
    const char* m_shownStatus = nullptr;
    int m_shownPercent = -1;
    bool m_barOnLine = false;
};
