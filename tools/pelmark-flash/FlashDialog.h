#pragma once
// The upload window without pixels: the upload dialog from its template, with its progress bar
// and status panel, that runs one whole upload through the run control once it is up and ends
// with the run's UploadResult as the exit status (EXIT_CONFIG for a refusal of the test image).

#include "Framework.h"
#include "TerminalView.h"

#include "FirmwareUploader.h"

#include <string>

class FlashDialog : public CDialog {
public:
    // `devicePath`: the interface to upload into; empty: the first Pelmark, as the window takes.
    FlashDialog(TerminalView& view, std::string devicePath);

protected:
    BOOL OnInitDialog() override;
    LRESULT OnRunUpload(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    TerminalView& m_view;
    const std::string m_devicePath;
    CProgressCtrl m_progress;
    CFirmwareUploader m_uploader;
};
