#include "RunControl.h"

#include "FirmwareUploader.h"
#include "MessageBox.h"

std::atomic<int> g_Busy{0};
std::int32_t g_RunsStarted = 0;
std::int32_t g_RunsFinished = 0;
std::int32_t g_SucceededCount = 0;
std::int32_t g_NotFoundCount = 0;
std::int32_t g_TimedOutCount = 0;

bool BeginUploadRun()
{
    if (g_Busy.load(std::memory_order_acquire))
        return false;
    g_Busy.store(1, std::memory_order_relaxed);
    g_SucceededCount = 0;
    g_TimedOutCount = 0;
    g_NotFoundCount = 0;
    g_RunsFinished = 0;
    // Counted before the worker exists, so a worker that ends at once still finds its run.
    g_RunsStarted = 1;
    return true;
}

void AbandonUploadRun() { g_Busy.store(0, std::memory_order_release); }

UINT UploadThreadProc(LPVOID param)
{
    FinishUploadRun(static_cast<CFirmwareUploader*>(param)->Run());
    return 0;
}

void FinishUploadRun(std::int32_t result)
{
    if (result == UPLOAD_TEST_IMAGE_REFUSED) {
        --g_RunsStarted;
        AfxMessageBox(RUN_TEST_IMAGE_REFUSED_TEXT, MB_OK, 0);
        g_Busy.store(0, std::memory_order_release);
        return;
    }
    switch (result) {
    case UPLOAD_SUCCEEDED:
        ++g_SucceededCount;
        break;
    case UPLOAD_NOT_FOUND:
        ++g_NotFoundCount;
        break;
    case UPLOAD_TIMED_OUT:
        ++g_TimedOutCount;
        break;
    default:
        break;
    }
    ++g_RunsFinished;
    // Another run counted with this one is still going: the last to finish reports for all.
    if (g_RunsFinished != g_RunsStarted)
        return;

    AfxMessageBox(CompletionText(), MB_OK, 0);
    g_Busy.store(0, std::memory_order_release);
}

CString CompletionText()
{
    CString text;
    if (g_SucceededCount > 0)
        text += RUN_SUCCEEDED_TEXT;
    if (g_TimedOutCount > 0)
        text += RUN_TIMED_OUT_TEXT;
    if (g_NotFoundCount > 0)
        text += RUN_NOT_FOUND_TEXT;
    return text;
}
