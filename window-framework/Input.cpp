// Input: where a mouse or key message goes, and the way it takes there.

#include "WindowManager.h"
#include "Wnd.h"

#include <atomic>

namespace {

bool IsMouseMessage(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
           message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_MOUSELEAVE;
}

// Statics show pictures and text; unless they ask for notifications they let the pointer through.
bool LetsPointerThrough(HWND window)
{
    return window->kind == framework::WindowKind::Static && !(window->style & SS_NOTIFY);
}

std::atomic<bool> g_shiftDown{false};

bool Contains(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

namespace framework {

BOOL DeliverInput(MSG& msg)
{
    if (!IsWindow(msg.hwnd))
        return FALSE;
    while (IsMouseMessage(msg.message) && IsChildWindow(msg.hwnd) && !msg.hwnd->enabled.load()) {
        RECT rect;
        {
            std::lock_guard lock(msg.hwnd->mutex);
            rect = msg.hwnd->rect;
        }
        msg.lParam = MAKELPARAM(static_cast<WORD>(GET_X_LPARAM(msg.lParam) + rect.left),
                                static_cast<WORD>(GET_Y_LPARAM(msg.lParam) + rect.top));
        msg.hwnd = msg.hwnd->parent;
    }
    if (!msg.hwnd->enabled.load() || !TopLevelOf(msg.hwnd)->enabled.load())
        return FALSE;
    for (HWND window = msg.hwnd; window; window = IsChildWindow(window) ? window->parent : nullptr) {
        if (window->wnd->PreTranslateMessage(&msg))
            return TRUE;
    }
    CallWindowProc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    return TRUE;
}

void NoteShiftKey(bool down) { g_shiftDown.store(down); }

HWND InputWindowAt(HWND topLevel, POINT point)
{
    HWND window = topLevel;
    for (;;) {
        std::lock_guard lock(window->mutex);
        HWND found = nullptr;
        for (auto it = window->children.rbegin(); it != window->children.rend() && !found; ++it) {
            const HWND child = *it;
            std::lock_guard childLock(child->mutex);
            if (child->visible.load() && !LetsPointerThrough(child) && Contains(child->rect, point)) {
                found = child;
                point.x -= child->rect.left;
                point.y -= child->rect.top;
            }
        }
        if (!found)
            return window;
        window = found;
    }
}

}  // namespace framework

SHORT GetKeyState(int key)
{
    constexpr SHORT KEY_DOWN = -0x8000;
    return key == static_cast<int>(VK_SHIFT) && g_shiftDown.load() ? KEY_DOWN : 0;
}
