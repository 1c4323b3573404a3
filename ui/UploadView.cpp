/*
 * Passes each phase to the status panel unchanged and each position to the bar as a PBM_SETPOS
 * message, and shows a box for a read time-out.
 */
#include "UploadView.h"

#include "HidDevice.h"
#include "StatusPanel.h"

#include "MessageBox.h"
#include "ProgressCtrl.h"

void CUploadView::PhaseChanged(std::int32_t state) { StatusPanel::SetPanelState(state); }

void CUploadView::ProgressChanged(int position)
{
    if (m_pProgress)
        m_pProgress->SendMessage(PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void CUploadView::Notice(UploadNotice notice)
{
    switch (notice) {
    case UploadNotice::READ_TIMED_OUT:
        AfxMessageBox(HID_READ_TIMEOUT_TEXT, MB_OK, 0);
        break;
    }
}
