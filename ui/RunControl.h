#pragma once
// Runs one upload at a time on a worker thread and tells the user its outcome in one message box.

#include "CString.h"
#include "WinTypes.h"

#include <atomic>
#include <cstdint>

// 1 from an accepted start command until the user has dismissed that run's completion message.
// The worker clears it last (release); a start command reads it first (acquire).
extern std::atomic<int> g_Busy;
// Tallies since the last accepted start command. The UI thread writes them only before the
// worker exists, the worker only until it clears g_Busy.
extern std::int32_t g_RunsStarted;
extern std::int32_t g_RunsFinished;
extern std::int32_t g_SucceededCount;
extern std::int32_t g_NotFoundCount;
extern std::int32_t g_TimedOutCount;

inline constexpr LPCTSTR RUN_SUCCEEDED_TEXT =
    "Main update complete.... \n\n"
    "Please wait for the device to\n"
    "restart by it self or display\n"
    "the message:\n\n"
    "Firmware updated\n"
    "Turn power off";
inline constexpr LPCTSTR RUN_TIMED_OUT_TEXT = "Device timed out - Firmware may be loaded !!!";
inline constexpr LPCTSTR RUN_NOT_FOUND_TEXT = "Device not found!!!";
inline constexpr LPCTSTR RUN_NO_WORKER_TEXT = "The update could not be started. Please try again.";
inline constexpr LPCTSTR RUN_TEST_IMAGE_REFUSED_TEXT =
    "This build carries a test image, not Pelmark firmware, so it writes nothing into a real "
    "Pelmark.\n\n"
    "To install firmware, build the tool with the firmware file:\n"
    "cmake --preset release -DPELMARK_FIRMWARE_IMAGE=/path/to/firmware.bin";

// A start command: false, changing nothing, while a run exists; otherwise marks the run busy,
// resets the tallies and counts the run as started, before any worker exists.
bool BeginUploadRun();
// The worker of an accepted start command could not be started: later commands work again.
void AbandonUploadRun();

// The worker: runs the upload that `param` (a CFirmwareUploader) points to and reports it.
UINT UploadThreadProc(LPVOID param);

// Tallies a finished run's UploadResult; the run that finishes last shows the completion message,
// waits for the user to dismiss it, and clears g_Busy. A run refused for the test image is not
// counted: it shows its own message, and then the next start command works.
void FinishUploadRun(std::int32_t result);

// The completion message for the tallies as they stand.
CString CompletionText();
