#pragma once
// A dialog that runs a test's script inside its modal loop, once it is up. A script that stops at a
// failed assertion ends the dialog, so the test fails rather than waits.

#include "Framework.h"

#include <gtest/gtest.h>

#include <functional>

inline constexpr UINT WM_RUN_SCRIPT = WM_APP + 1;
// What a dialog ends with when an assertion of its script failed.
inline constexpr int SCRIPT_FAILED = -2;

class ScriptedDialog : public CDialog {
public:
    explicit ScriptedDialog(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    std::function<void(ScriptedDialog&)> script;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        PostMessage(WM_RUN_SCRIPT);
        return TRUE;
    }
    LRESULT OnRunScript(WPARAM, LPARAM)
    {
        if (script)
            script(*this);
        if (::testing::Test::HasFatalFailure())
            EndDialog(SCRIPT_FAILED);
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};
