#pragma once
// The tests' own front-panel dialog, built the way the main window is: the real template, bitmap
// switches, a progress bar along the bottom, three tooltips, the About item in the system menu,
// the icon painted while minimised and the 96-dpi check.

#include "ScriptedDialog.h"

#include <memory>
#include <thread>

class TestPanelDialog : public ScriptedDialog {
public:
    TestPanelDialog();

    // Where the switches and the bar are placed, in client pixels.
    static constexpr RECT EXIT_RECT = {656, 44, 656 + 59, 44 + 56};
    static constexpr RECT START_RECT = {659, 214, 659 + 55, 214 + 55};
    static constexpr int PROGRESS_HEIGHT = 18;
    static constexpr LPCTSTR EXIT_TIP = "Exit";
    static constexpr LPCTSTR START_TIP = "Start Software Update";
    static constexpr LPCTSTR PANEL_TIP = "Use Boost to Update Software and Edit to Exit";
    static constexpr LPCTSTR DPI_MESSAGE = "This program only support 96 dpi display !!!\n\nSet the dpi to 96 and try again";

    CBitmapButton m_btnExit;
    CBitmapButton m_btnStart;
    CProgressCtrl m_progress;
    std::unique_ptr<CToolTipCtrl> m_pExitTip;
    std::unique_ptr<CToolTipCtrl> m_pStartTip;
    std::unique_ptr<CToolTipCtrl> m_pPanelTip;
    HICON m_hIcon;

    int m_startClicks = 0;
    int m_okCalls = 0;
    std::thread::id m_cancelThread;
    // The About box the system menu opens, with its own script, and what it ended with.
    std::function<void(ScriptedDialog&)> aboutScript;
    INT_PTR m_aboutResult = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override { ++m_okCalls; }
    void OnCancel() override
    {
        m_cancelThread = std::this_thread::get_id();
        ScriptedDialog::OnCancel();
    }

    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnExit();
    afx_msg void OnStart() { ++m_startClicks; }

    DECLARE_MESSAGE_MAP()
};
