// Input made headless, as a user would make it on screen.

#include "HeadlessBackend.h"

#include "WindowManager.h"

namespace framework::headless {

namespace {

// The window a press went to, which takes the mouse until the release.
HWND g_capture = nullptr;

void DeliverMouse(HWND window, UINT message, WPARAM keys, POINT point)
{
    POINT screen = point;
    ::ClientToScreen(window, &screen);
    const HWND target = g_capture && IsWindow(g_capture) ? g_capture : InputWindowAt(window, point);
    POINT client = screen;
    ::ScreenToClient(target, &client);
    MSG msg{target, message, keys, MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)), 0, screen};
    DeliverInput(msg);
}

void DeliverKey(HWND window, UINT message, UINT virtualKey)
{
    const HWND focus = ::GetFocus();
    const HWND target = focus && IsWindow(focus) && TopLevelOf(focus) == window ? focus : window;
    MSG msg{target, message, virtualKey, 0, 0, {0, 0}};
    DeliverInput(msg);
}

}  // namespace

void MoveMouse(HWND window, POINT point) { DeliverMouse(window, WM_MOUSEMOVE, g_capture ? MK_LBUTTON : 0, point); }

void PressMouse(HWND window, POINT point)
{
    g_capture = InputWindowAt(window, point);
    DeliverMouse(window, WM_LBUTTONDOWN, MK_LBUTTON, point);
}

void ReleaseMouse(HWND window, POINT point)
{
    DeliverMouse(window, WM_LBUTTONUP, 0, point);
    g_capture = nullptr;
}

void Click(HWND window, POINT point)
{
    PressMouse(window, point);
    ReleaseMouse(window, point);
}

void RightClick(HWND window, POINT point)
{
    DeliverMouse(window, WM_RBUTTONDOWN, MK_RBUTTON, point);
    DeliverMouse(window, WM_RBUTTONUP, 0, point);
    POINT screen = point;
    ::ClientToScreen(window, &screen);
    const HWND target = InputWindowAt(window, point);
    MSG msg{target, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target),
            MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)), 0, screen};
    DeliverInput(msg);
}

void PressKey(HWND window, UINT virtualKey, bool shift)
{
    NoteShiftKey(shift);
    DeliverKey(window, WM_KEYDOWN, virtualKey);
    if (IsWindow(window))
        DeliverKey(window, WM_KEYUP, virtualKey);
    NoteShiftKey(false);
}

void ClickCloseBox(HWND window) { ::SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

}  // namespace framework::headless
