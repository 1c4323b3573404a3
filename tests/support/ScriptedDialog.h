#pragma once
// A dialog that runs a test's script inside its modal loop, once it is up: Scripted<CDialog> over
// any template, Scripted<CUploadDlg> the main window. A script that stops at a failed assertion
// ends the dialog, so the test fails rather than waits.

#include "Framework.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <functional>

inline constexpr UINT WM_RUN_SCRIPT = WM_APP + 1;
// What a dialog ends with when an assertion of its script failed.
inline constexpr int SCRIPT_FAILED = -2;

template <class Dialog>
class Scripted : public Dialog {
public:
    using Dialog::Dialog;

    std::function<void(Scripted&)> script;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_RUN_SCRIPT)
            return Dialog::WindowProc(message, wParam, lParam);
        if (script)
            script(*this);
        if (::testing::Test::HasFatalFailure())
            this->EndDialog(SCRIPT_FAILED);
        return 0;
    }

protected:
    // Posted to the window, so a window that closed during its initialisation never runs it.
    BOOL OnInitDialog() override
    {
        const BOOL focusFirst = Dialog::OnInitDialog();
        this->PostMessage(WM_RUN_SCRIPT);
        return focusFirst;
    }
};

using ScriptedDialog = Scripted<CDialog>;

// The main window's template with a progress bar along its bottom edge, where the main window puts
// its own.
class BarDialog : public ScriptedDialog {
public:
    static constexpr RECT BAR_RECT = {0, 431 - 18, 800, 431};

    BarDialog() : ScriptedDialog(IDD_UPLOAD_DIALOG) {}

    CProgressCtrl m_progress;

protected:
    BOOL OnInitDialog() override
    {
        ScriptedDialog::OnInitDialog();
        m_progress.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | PBS_SMOOTH, BAR_RECT, this, IDC_PROGRESS);
        m_progress.SetRange(0, 100);
        m_progress.SetPos(0);
        return TRUE;
    }
};
