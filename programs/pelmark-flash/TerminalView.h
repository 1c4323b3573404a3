#pragma once
// What a user would see of the upload window, as terminal output: the progress on standard error
// (a bar on a terminal, a line per tenth otherwise), a line each time the status image shown
// changes, and what the window would say in a box: the read time-out and the test image's refusal
// on standard error, the completion message on standard output. Quiet, the
// completion message and the refusal alone; as JSON, one object per line on standard output, the
// result held back for the program's last line. An output that has gone away fails its writes and
// nothing more.

#include "CommandLine.h"
#include "Diagnosis.h"
#include "UploadObserver.h"

#include <cstdio>
#include <optional>
#include <string>

class TerminalView final : public IUploadObserver {
public:
    TerminalView(std::FILE* out, std::FILE* err, bool errIsTerminal, FlashOutput output, RunWatch& watch);
    // The run's last words: the diagnosis (empty: none) on standard error, or as JSON; then, as
    // JSON, the result with the program's exit status and, for a simulated Pelmark, whether it
    // holds the embedded image.
    void Conclude(const std::string& diagnosis, int status, std::optional<bool> simulatedImageWhole);

    void PhaseChanged(std::int32_t state) override;
    void ProgressChanged(int position) override;
    void Notice(UploadNotice notice) override;
    void Finished(std::int32_t result) override;

private:
    // As the window's boxes would: a fault on standard error, an outcome on standard output.
    void Say(const char* text, bool fault);
    void EndBarLine();

    void Json(const std::string& line);

    std::FILE* m_out;
    std::FILE* m_err;
    const bool m_errIsTerminal;
    const FlashOutput m_output;
    RunWatch& m_watch;
    std::string m_result;  // the completion message, for the JSON result
    const char* m_shownStatus = nullptr;
    int m_shownPercent = 0;  // where the bar stands before a run moves it
    bool m_barOnLine = false;
};
