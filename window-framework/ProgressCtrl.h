#pragma once
// CProgressCtrl: a bar filled from its lower bound to its position, painted by the framework as a
// smooth bar. Range and position may be set from any thread.

#include "Wnd.h"

class CProgressCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(lower), static_cast<WORD>(upper))); }
    void GetRange(int& lower, int& upper) const;
    // Returns the position before.
    int SetPos(int position) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(position), 0)); }
    int GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, PBM_GETPOS)); }
};
