#pragma once
// Buttons. A button shows itself pressed while the mouse button is held on it (or Space is
// held), and a release inside it (or of Space, or BM_CLICK) sends BN_CLICKED to its parent.
// CBitmapButton is owner-drawn from its images: down while pressed, else focused, else disabled,
// else up; with the focus, once the keyboard is used, a focus ring over it.

#include "Wnd.h"

#include "WindowRecord.h"

class CButton : public CWnd {
public:
    BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
};

class CBitmapButton : public CButton {
public:
    // The bitmaps by id; 0 for none. FALSE when the up image is not a bitmap resource.
    BOOL LoadBitmaps(UINT up, UINT down = 0, UINT focus = 0, UINT disabled = 0);
    BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

private:
    void ApplyImages();

    UINT m_images[framework::BUTTON_IMAGE_COUNT]{};
};
