#include "RunControl.h"

#include "Diagnosis.h"

#include "MessageBox.h"
#include "WindowCalls.h"

bool CUploadRunControl::BeginUploadRun()
{
    if (m_busy.load(std::memory_order_acquire))
        return false;
    m_busy.store(1, std::memory_order_relaxed);
    m_tallies.succeeded = 0;
    m_tallies.timedOut = 0;
    m_tallies.notFound = 0;
    m_tallies.finished = 0;
    m_notFoundReason.clear();
    // Counted before the worker exists, so a worker that ends at once still finds its run.
    m_tallies.started = 1;
    return true;
}

void CUploadRunControl::AbandonUploadRun() { m_busy.store(0, std::memory_order_release); }

UINT UploadThreadProc(LPVOID param)
{
    static_cast<CUploadRunControl*>(param)->RunUpload();
    return 0;
}

void CUploadRunControl::RunUpload()
{
    const std::int32_t result = m_uploader.Run();
    // Looked at once the run has failed: what kept it out (another upload, say) may have come
    // since the slot searched.
    if (result == UPLOAD_NOT_FOUND)
        m_notFoundReason = NotFoundReason();
    FinishUploadRun(result);
}

void CUploadRunControl::FinishUploadRun(std::int32_t result)
{
    if (result == UPLOAD_TEST_IMAGE_REFUSED) {
        --m_tallies.started;
        AfxMessageBox(RUN_TEST_IMAGE_REFUSED_TEXT, MB_OK, 0);
        EndRun();
        return;
    }
    switch (result) {
    case UPLOAD_SUCCEEDED:
        ++m_tallies.succeeded;
        break;
    case UPLOAD_NOT_FOUND:
        ++m_tallies.notFound;
        break;
    case UPLOAD_TIMED_OUT:
        ++m_tallies.timedOut;
        break;
    default:
        break;
    }
    ++m_tallies.finished;
    // Another run counted with this one is still going: the last to finish reports for all.
    if (m_tallies.finished != m_tallies.started)
        return;

    AfxMessageBox(CompletionText(), MB_OK, 0);
    EndRun();
}

void CUploadRunControl::EndRun()
{
    // Once the flag is clear the window may close and this object go: the window is taken first.
    const HWND notify = m_notify;
    m_busy.store(0, std::memory_order_release);
    if (notify)
        ::PostMessage(notify, WM_RUN_OVER);
}

CString CUploadRunControl::CompletionText() const
{
    CString text;
    if (m_tallies.succeeded > 0)
        text += RUN_SUCCEEDED_TEXT;
    if (m_tallies.timedOut > 0)
        text += RUN_TIMED_OUT_TEXT;
    if (m_tallies.notFound > 0) {
        text += RUN_NOT_FOUND_TEXT;
        if (!m_notFoundReason.empty()) {
            text += "\n";
            text += m_notFoundReason.c_str();
        }
    }
    return text;
}
