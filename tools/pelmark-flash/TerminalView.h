#pragma once
// What a user would see of the upload window, as terminal output: the progress on standard error
// (a bar on a terminal, a line per tenth otherwise), a line each time the visible status image
// changes, and the message boxes, answered at once: the read time-out and the test image's refusal
// on standard error, every other text (the completion message) on standard output.

#include "HeadlessBackend.h"

#include <array>
#include <cstdio>

class TerminalView final : public framework::headless::Observer {
public:
    TerminalView(std::FILE* out, std::FILE* err, bool errIsTerminal);

    struct StatusImage {
        HWND window;
        const char* text;
    };
    // From now on the bar and the status images are followed; the status shown now is printed.
    void Follow(HWND progress, const std::array<StatusImage, 4>& images);
    // Ends a bar that is still on its line.
    void Finish();

    void WindowChanged(HWND window, UINT changes) override;
    int MessageBox(LPCTSTR text, UINT type) override;

private:
    void ShowProgress(int percent);
    void ShowStatus();
    void EndBarLine();

    std::FILE* m_out;
    std::FILE* m_err;
    const bool m_errIsTerminal;
    HWND m_progress = nullptr;
    std::array<StatusImage, 4> m_images{};
    const char* m_shownStatus = nullptr;
    int m_shownPercent = -1;
    bool m_barOnLine = false;
};
