#pragma once
// CDialog: a dialog made from its template and run modally. DoModal makes the window and its
// controls, runs OnInitDialog, centres a template placed at (0, 0) (over its owner, else on the
// screen), shows it and handles events until EndDialog; then it destroys the window and returns
// the result. Enter reaches OnOK, Esc and the close box OnCancel.

#include "DialogTemplate.h"
#include "Wnd.h"

#include <atomic>

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

class CDialog : public CWnd {
public:
    // `parent` nullptr: the application's main window owns the dialog, if there is one.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // The dialog's result; -1 when its template is missing or it is already running.
    virtual INT_PTR DoModal();
    // Ends the modal run with `result`; from any thread while the dialog runs.
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Tab and Shift+Tab between the controls with WS_TABSTOP, Enter and Esc, as IsDialogMessage
    // does; any key shows the window's keyboard cues from then on.
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL IsDialogMessage(MSG* msg);

protected:
    // Base OnOK ends the dialog with IDOK, base OnCancel with IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* exchange);

    UINT m_nIDHelp;
    CWnd* m_pParentWnd;

private:
    LRESULT HandleInitDialog(WPARAM, LPARAM);
    void CreateFromTemplate(const framework::DialogTemplate& dialog, HWND owner);
    // The button Enter presses: the focused push button, else the default push button.
    HWND DefaultButton() const;
    // The control Tab (or Shift+Tab) moves the focus to, in creation order, round from the last
    // to the first; the first when none of them has it; nullptr when there is none.
    HWND NextTabStop(bool backwards) const;

    std::atomic<bool> m_ended{false};
    std::atomic<int> m_nModalResult{-1};

    DECLARE_MESSAGE_MAP()
};
