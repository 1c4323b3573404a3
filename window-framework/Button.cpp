/*
 * Turns mouse and key messages into BN_CLICKED for the button's parent, and works out which image
 * the button shows. The window record holds the state: `tracking` marks a mouse press, `spaceDown`
 * a Space press, and `pressed` is what is drawn. CBitmapButton keeps its image ids and copies them
 * to the record once there is a window, so LoadBitmaps may come before or after Create.
 */
#include "Button.h"

#include "Resources.h"
#include "WindowManager.h"

namespace {

void SetPressed(HWND button, bool pressed)
{
    // The exchange gives the old state, so mouse moves that stay inside a held button do not
    // notify again.
    if (button->pressed.exchange(pressed) != pressed)
        framework::NotifyChanged(button, framework::CHANGE_STATE);
}

bool Inside(HWND button, LPARAM point)
{
    RECT client;
    ::GetClientRect(button, &client);
    const int x = GET_X_LPARAM(point);
    const int y = GET_Y_LPARAM(point);
    // The right and bottom edges are outside: with a client area 59 wide, x = 58 is in and x = 59
    // is out.
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

// The handler may end the dialog or destroy the button: nothing may use `button` afterwards.
void Click(HWND button)
{
    ::SendMessage(button->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(button->id), BN_CLICKED),
                  reinterpret_cast<LPARAM>(button));
}

}  // namespace

namespace framework {

LRESULT ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        ::SetFocus(button);
        button->tracking = true;
        SetPressed(button, true);
        break;
    case WM_MOUSEMOVE:
        if (button->tracking)
            SetPressed(button, Inside(button, lParam));
        break;
    case WM_LBUTTONUP:
        if (button->tracking) {
            // The press is undone before Click, as the record may be gone once the handler
            // returns.
            button->tracking = false;
            const bool inside = Inside(button, lParam);
            SetPressed(button, false);
            if (inside)
                Click(button);
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && !button->tracking) {
            button->spaceDown = true;
            SetPressed(button, true);
        }
        break;
    case WM_KEYUP:
        // A Space that went down while another control had the focus clicks nothing here.
        if (wParam == VK_SPACE && button->spaceDown) {
            button->spaceDown = false;
            SetPressed(button, false);
            Click(button);
        }
        break;
    case BM_CLICK:
        Click(button);
        break;
    default:
        break;
    }
    return 0;
}

// An image with id 0 is passed over, so a pressed button without a down image shows its focus
// image if it has the focus and such an image, and the up image when nothing else fits.
UINT CurrentButtonImage(HWND button)
{
    const auto image = [button](ButtonImage which) { return button->buttonImages[which].load(); };
    if (button->pressed.load() && image(BUTTON_IMAGE_DOWN))
        return image(BUTTON_IMAGE_DOWN);
    if (button->focused.load() && image(BUTTON_IMAGE_FOCUS))
        return image(BUTTON_IMAGE_FOCUS);
    if (!button->enabled.load() && image(BUTTON_IMAGE_DISABLED))
        return image(BUTTON_IMAGE_DISABLED);
    return image(BUTTON_IMAGE_UP);
}

bool ShowsFocusRing(HWND button) { return button->focused.load() && TopLevelOf(button)->keyboardCues.load(); }

void ShowKeyboardCues(HWND topLevel)
{
    // Cues are only ever turned on here, so calls after the first have nothing to redraw.
    if (topLevel->keyboardCues.exchange(true))
        return;
    if (const HWND focus = ::GetFocus(); focus && TopLevelOf(focus) == topLevel)
        NotifyChanged(focus, CHANGE_STATE);
}

}  // namespace framework

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return framework::CreateControl(*this, framework::WindowKind::Button, style, rect, parent, id, caption);
}

BOOL CBitmapButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CButton::Create(caption, style, rect, parent, id))
        return FALSE;
    ApplyImages();
    return TRUE;
}

BOOL CBitmapButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled)
{
    if (!framework::FindBitmap(up))
        return FALSE;
    // The order must match the ButtonImage values, since the loop index serves as the image's
    // slot. Ids that name no bitmap become 0; a missing up image has already returned, leaving the
    // earlier set in place.
    const UINT images[] = {up, down, focus, disabled};
    for (int i = 0; i < framework::BUTTON_IMAGE_COUNT; ++i)
        m_images[i] = framework::FindBitmap(images[i]) ? images[i] : 0;
    ApplyImages();
    return TRUE;
}

void CBitmapButton::ApplyImages()
{
    if (!m_hWnd)
        return;
    for (int i = 0; i < framework::BUTTON_IMAGE_COUNT; ++i)
        m_hWnd->buttonImages[i].store(m_images[i]);
    framework::NotifyChanged(m_hWnd, framework::CHANGE_STATE);
}
