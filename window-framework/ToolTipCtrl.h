#pragma once
// CToolTipCtrl: shows a tool's text while the pointer rests on the tool. A tool is a window; the
// control learns where the pointer is from the messages relayed to it (RelayEvent, from the
// dialog's PreTranslateMessage), so a tool is matched by the window a mouse message is for. A
// static without SS_NOTIFY lets mouse input through to its parent, so a tool that is the dialog
// itself shows over the statics and the bare dialog, but not over a child with input of its own.
// A click hides the tip until the pointer leaves the tool.

#include "Wnd.h"

class CToolTipCtrl : public CWnd {
public:
    BOOL Create(CWnd* parent, DWORD style = 0);
    // The tool is identified by its window; a tool rectangle and id are not used.
    BOOL AddTool(CWnd* window, LPCTSTR text, LPCRECT toolRect = nullptr, UINT_PTR toolId = 0);
    void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, activate); }
    void RelayEvent(LPMSG msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
};
