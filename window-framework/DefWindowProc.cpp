// The standard handling of messages no handler took: system commands, closing, painting, the
// context menu, icons, and the behaviour of each built-in control class.

#include "WindowManager.h"

#include "FrameworkConstants.h"

namespace {

LRESULT SystemCommand(HWND window, WPARAM command)
{
    switch (static_cast<UINT>(command) & SYSTEM_COMMAND_MASK) {
    case SC_CLOSE:
        ::SendMessage(window, WM_CLOSE);
        break;
    case SC_MINIMIZE:
        if (window->style & WS_MINIMIZEBOX)
            ::ShowWindow(window, SW_MINIMIZE);
        break;
    case SC_RESTORE:
        ::ShowWindow(window, SW_RESTORE);
        break;
    case SC_MOVE:
        framework::CurrentBackend().StartSystemMove(window);
        break;
    default:
        break;
    }
    return 0;
}

// A child passes the request on to its parent; a top-level window with a system menu shows it,
// at the pointer, or at the client area's corner when opened from the keyboard.
LRESULT ContextMenu(HWND window, WPARAM clicked, LPARAM where)
{
    if (framework::IsChildWindow(window))
        return ::SendMessage(window->parent, WM_CONTEXTMENU, clicked, where);
    const HMENU menu = ::GetSystemMenu(window, FALSE);
    if (!menu)
        return 0;
    framework::PrepareSystemMenu(window);
    POINT point{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    if (where == framework::CONTEXT_MENU_FROM_KEYBOARD) {
        point = {0, 0};
        ::ClientToScreen(window, &point);
    }
    framework::CurrentBackend().TrackSystemMenu(window, menu, point);
    return 0;
}

LRESULT IconMessage(HWND window, UINT message, WPARAM which, LPARAM icon)
{
    std::atomic<HICON>& slot = which == ICON_BIG ? window->bigIcon : window->smallIcon;
    if (message == WM_GETICON)
        return reinterpret_cast<LRESULT>(slot.load());
    const HICON previous = slot.exchange(reinterpret_cast<HICON>(icon));
    if (previous != reinterpret_cast<HICON>(icon))
        framework::NotifyChanged(window, framework::CHANGE_ICON);
    return reinterpret_cast<LRESULT>(previous);
}

}  // namespace

namespace framework {

bool IsStateMessage(HWND window, UINT message)
{
    if (message == WM_SETICON || message == WM_GETICON)
        return true;
    switch (window->kind) {
    case WindowKind::Progress:
        return message == PBM_SETRANGE || message == PBM_SETPOS || message == PBM_GETRANGE || message == PBM_GETPOS;
    case WindowKind::ToolTip:
        return message == TTM_ACTIVATE;
    default:
        return false;
    }
}

LRESULT ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETICON || message == WM_GETICON)
        return IconMessage(window, message, wParam, lParam);
    switch (window->kind) {
    case WindowKind::Button:
        return ButtonProc(window, message, wParam, lParam);
    case WindowKind::Progress:
        return ProgressProc(window, message, wParam, lParam);
    case WindowKind::ToolTip:
        return ToolTipProc(window, message, wParam, lParam);
    default:
        return 0;
    }
}

}  // namespace framework

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window)
        return 0;
    switch (message) {
    case WM_SYSCOMMAND:
        return SystemCommand(window, wParam);
    case WM_CLOSE:
        if (window->kind == framework::WindowKind::Dialog)
            ::SendMessage(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        else
            ::DestroyWindow(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        ::BeginPaint(window, &paint);
        ::EndPaint(window, &paint);
        return 0;
    }
    case WM_ICONERASEBKGND:
        framework::CurrentBackend().EraseBackground(reinterpret_cast<HDC>(wParam));
        return TRUE;
    case WM_CONTEXTMENU:
        return ContextMenu(window, wParam, lParam);
    default:
        return framework::ControlProc(window, message, wParam, lParam);
    }
}
