#pragma once
// The main window: a picture of the device's front panel whose Edit and Boost switches are live
// (Exit and Start), with the status panel over its display, a progress bar along the bottom and
// three tooltips.

#include "FirmwareUploader.h"
#include "Framework.h"
#include "RunControl.h"
#include "UploadView.h"

#include <memory>

// Where the switches and the bar land, in client pixels: exactly over the pictured switches,
// whose pixels the unpressed images copy.
inline constexpr RECT EXIT_SWITCH_RECT = {656, 44, 656 + 59, 44 + 56};
inline constexpr RECT START_SWITCH_RECT = {659, 214, 659 + 55, 214 + 55};
inline constexpr int PROGRESS_BAR_HEIGHT = 18;
inline constexpr int REQUIRED_DPI = 96;

inline constexpr LPCTSTR UPLOAD_DIALOG_TITLE = "Pelmark Update - Software Version 1.05";
// The demo build's, so that a picture of it is never taken for the tool.
inline constexpr LPCTSTR DEMO_DIALOG_TITLE = "Pelmark Update - Software Version 1.05 - demo with a simulated Pelmark";
inline constexpr LPCTSTR EXIT_TIP_TEXT = "Exit";
inline constexpr LPCTSTR START_TIP_TEXT = "Start Software Update";
inline constexpr LPCTSTR PANEL_TIP_TEXT = "Use Boost to Update Software and Edit to Exit";
// For a screen reader: which pictured switch each one is, and the words each status image shows.
inline constexpr LPCTSTR EXIT_SWITCH_DESCRIPTION = "Edit switch";
inline constexpr LPCTSTR START_SWITCH_DESCRIPTION = "Boost switch";
inline constexpr LPCTSTR LCD_SENDING_TEXT = "SW Update";
inline constexpr LPCTSTR LCD_BURNING_TEXT = "Burning Flash";
inline constexpr LPCTSTR LCD_DONE_TEXT = "Done";
inline constexpr LPCTSTR LCD_IDLE_TEXT = "Boost: Update SW\nEdit : Exit";
inline constexpr LPCTSTR DPI_REFUSAL_TEXT = "This program only support 96 dpi display !!!\n\nSet the dpi to 96 and try again";

class CUploadDlg : public CDialog {
public:
    explicit CUploadDlg(CWnd* parent = nullptr, LPCTSTR title = UPLOAD_DIALOG_TITLE);
    ~CUploadDlg() override;

    const CUploadRunControl& RunControl() const { return m_runControl; }
    // The window closed at once because the display's text size differs from its scale.
    bool RefusedTheDisplay() const { return m_refusedTheDisplay; }

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnExit();
    afx_msg void OnStartUpdate();
    afx_msg LRESULT OnRunOver(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    // Ends the dialog with `result` now, or once the run in progress is over: the worker uses the
    // engine, the progress bar and the panel's controls until the run control is ready again.
    void EndWhenIdle(int result);

    CBitmapButton m_btnExit;
    CBitmapButton m_btnStart;
    HICON m_hIcon;
    LPCTSTR m_title;
    CFirmwareUploader m_uploader;
    std::unique_ptr<CToolTipCtrl> m_pExitTip;
    std::unique_ptr<CToolTipCtrl> m_pStartTip;
    std::unique_ptr<CToolTipCtrl> m_pPanelTip;
    CProgressCtrl m_progress;
    CUploadView m_view{&m_progress};
    CUploadRunControl m_runControl{m_uploader};

    // The close asked for during a run, done once the run is over.
    bool m_closeDeferred = false;
    int m_deferredResult = IDCANCEL;
    bool m_refusedTheDisplay = false;
};
