/*
 * Turns relayed mouse messages into calls that show, move or hide a tip. Relay tracks the current
 * tool and whether a click has silenced it, and LeaveTool resets both. The tool list is guarded by
 * the window's mutex and the active flag is atomic, but the current tool and its silencing have no
 * lock.
 */
#include "ToolTipCtrl.h"

#include "WindowManager.h"

#include <optional>

namespace {

void LeaveTool(HWND tip)
{
    if (tip->currentTool)
        framework::CurrentBackend().ToolTipHide(tip);
    tip->currentTool = nullptr;
    tip->toolSuppressed = false;
}

// Returns a copy, so the text can be used after the lock is released. No value means the window is
// not a tool; if it was added twice, the first text is used.
std::optional<std::string> ToolText(HWND tip, HWND window)
{
    std::lock_guard lock(tip->mutex);
    for (const framework::ToolTipTool& tool : tip->tools) {
        if (tool.window == window)
            return tool.text;
    }
    return std::nullopt;
}

void Relay(HWND tip, const MSG& msg)
{
    if (!tip->toolTipActive.load())
        return;
    switch (msg.message) {
    case WM_MOUSEMOVE: {
        const std::optional<std::string> text = ToolText(tip, msg.hwnd);
        if (!text) {
            LeaveTool(tip);
            break;
        }
        if (msg.hwnd != tip->currentTool) {
            // Going straight from one tool to another hides the old tip and lifts a click's
            // silencing before the new tool starts.
            LeaveTool(tip);
            tip->currentTool = msg.hwnd;
        }
        if (!tip->toolSuppressed)
            framework::CurrentBackend().ToolTipTrack(tip, text->c_str(), msg.pt);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (tip->currentTool) {
            framework::CurrentBackend().ToolTipHide(tip);
            tip->toolSuppressed = true;
        }
        break;
    case WM_MOUSELEAVE:
        // A leave message from another window must not end the current tool.
        if (msg.hwnd == tip->currentTool)
            LeaveTool(tip);
        break;
    default:
        break;
    }
}

}  // namespace

namespace framework {

LRESULT ToolTipProc(HWND tip, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TTM_ACTIVATE:
        tip->toolTipActive.store(wParam != FALSE);
        // From another thread only the flag changes, because LeaveTool touches the unlocked tool
        // state.
        if (!wParam && OnWindowThread(tip))
            LeaveTool(tip);
        return 0;
    case TTM_RELAYEVENT:
        if (lParam)
            Relay(tip, *reinterpret_cast<const MSG*>(lParam));
        return 0;
    default:
        return 0;
    }
}

}  // namespace framework

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    return framework::CreateControl(*this, framework::WindowKind::ToolTip, WS_POPUP | style, {0, 0, 0, 0}, parent, 0, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCTSTR text, LPCRECT, UINT_PTR)
{
    if (!m_hWnd || !window || !window->m_hWnd)
        return FALSE;
    std::lock_guard lock(m_hWnd->mutex);
    m_hWnd->tools.push_back({window->m_hWnd, text ? text : ""});
    return TRUE;
}
