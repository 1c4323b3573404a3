#pragma once
// The About box, opened from the main window's system menu. OK, Enter and Esc end it.

#include "Framework.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    void DoDataExchange(CDataExchange* exchange) override;

    DECLARE_MESSAGE_MAP()
};
