#pragma once
// The upload window without pixels: the upload dialog from its template, with its progress bar
// and status panel, that runs one whole upload through the run control once it is up and ends
// with the run's UploadResult as the exit status (EXIT_CONFIG for a refusal of the test image).

#include "Framework.h"
#include "TerminalView.h"

#include "FirmwareUploader.h"

class FlashDialog : public CDialog {
public:
    explicit FlashDialog(TerminalView& view);

protected:
    BOOL OnInitDialog() override;
    LRESULT OnRunUpload(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    TerminalView& m_view;
    CProgressCtrl m_progress;
    CFirmwareUploader m_uploader;
};
