#pragma once
// Runs one upload at a time on a worker thread and tells the user its outcome in one message box.

#include "CString.h"
#include "FirmwareUploader.h"
#include "WindowConstants.h"

#include <atomic>
#include <cstdint>
#include <string>

inline constexpr LPCTSTR RUN_NO_WORKER_TEXT = "The update could not be started. Please try again.";

// Posted to the window a run control tells, once a run is over and the next start command works.
inline constexpr UINT WM_RUN_OVER = WM_APP + 0x100;

// Tallies since the last accepted start command. The UI thread writes them only before the worker
// exists, the worker only until it clears the busy flag.
struct RunTallies {
    std::int32_t started = 0;
    std::int32_t finished = 0;
    std::int32_t succeeded = 0;
    std::int32_t notFound = 0;
    std::int32_t timedOut = 0;
    friend bool operator==(const RunTallies&, const RunTallies&) = default;
};

class CUploadRunControl {
public:
    explicit CUploadRunControl(CFirmwareUploader& uploader) : m_uploader(uploader) {}
    CUploadRunControl(const CUploadRunControl&) = delete;
    CUploadRunControl& operator=(const CUploadRunControl&) = delete;

    // From now on each run's end is posted to `window` as WM_RUN_OVER.
    void NotifyWhenOver(HWND window) { m_notify = window; }

    // A start command: false, changing nothing, while a run exists; otherwise marks the run busy,
    // resets the tallies and counts the run as started, before any worker exists.
    bool BeginUploadRun();
    // The worker of an accepted start command could not be started: later commands work again.
    void AbandonUploadRun();

    // The worker's: runs the upload and reports it.
    void RunUpload();
    // Tallies a finished run's UploadResult; the run that finishes last shows the completion
    // message, waits for the user to dismiss it, clears the busy flag and posts WM_RUN_OVER. A run
    // refused for the test image is not counted: it shows its own message, and then the next start
    // command works.
    void FinishUploadRun(std::int32_t result);

    // The completion message for the tallies as they stand; under "Device not found!!!" the line
    // that says why, when one is known.
    CString CompletionText() const;

    // From an accepted start command until the user has dismissed that run's completion message.
    bool IsBusy() const { return m_busy.load(std::memory_order_acquire) != 0; }
    const RunTallies& Tallies() const { return m_tallies; }

private:
    // Ready again: the worker's last access to the run control, then the window is told.
    void EndRun();

    CFirmwareUploader& m_uploader;
    HWND m_notify = nullptr;
    // The worker clears it last (release); a start command reads it first (acquire).
    std::atomic<int> m_busy{0};
    RunTallies m_tallies;
    // Why the last run found no Pelmark to open; empty when none is attached or nothing is known.
    std::string m_notFoundReason;
};

// The worker: `param` is the CUploadRunControl whose run it does.
UINT UploadThreadProc(LPVOID param);
