/*
 * Keeps an accessible name and a description in each window's record. The setters share one helper
 * and the getters another, each told by a pointer to member which string to use; a null window is
 * ignored, or reads as empty.
 */
#include "Accessibility.h"

#include "WindowManager.h"

namespace framework {

namespace {

void SetText(HWND window, std::string HWND__::*field, LPCTSTR text)
{
    if (!window)
        return;
    {
        std::lock_guard lock(window->mutex);
        window->*field = text ? text : "";
    }
    // Told after the lock is released, so that a read of the text from inside the notification can
    // take the mutex itself.
    NotifyChanged(window, CHANGE_TEXT);
}

std::string TextOf(HWND window, std::string HWND__::*field)
{
    if (!window)
        return {};
    std::lock_guard lock(window->mutex);
    return window->*field;
}

}  // namespace

void SetAccessibleName(HWND window, LPCTSTR name) { SetText(window, &HWND__::accessibleName, name); }

void SetAccessibleDescription(HWND window, LPCTSTR description)
{
    SetText(window, &HWND__::accessibleDescription, description);
}

std::string AccessibleName(HWND window) { return TextOf(window, &HWND__::accessibleName); }

std::string AccessibleDescription(HWND window) { return TextOf(window, &HWND__::accessibleDescription); }

}  // namespace framework
