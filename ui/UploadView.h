#pragma once
// The window's side of an upload: the status panel, the progress bar and the read time-out's box,
// each changed on the worker's call as the run goes.

#include "UploadObserver.h"

class CProgressCtrl;

class CUploadView final : public IUploadObserver {
public:
    // `progress` null: no progress is shown.
    explicit CUploadView(CProgressCtrl* progress) : m_pProgress(progress) {}

    void PhaseChanged(std::int32_t state) override;
    void ProgressChanged(int position) override;
    void Notice(UploadNotice notice) override;
    void Finished(std::int32_t) override {}

private:
    CProgressCtrl* m_pProgress;
};
