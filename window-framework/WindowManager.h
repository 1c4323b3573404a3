#pragma once
// How the framework makes, changes and dispatches to its window records: for the framework's
// classes and its backends, not for programs.

#include "WindowCalls.h"
#include "WindowRecord.h"

namespace framework {

struct WindowSpec {
    WindowKind kind;
    int id;
    DWORD style;
    DWORD exStyle;
    HWND parent;
    RECT rect;  // a bitmap or icon static takes the size of its image instead
    LPCTSTR text;
    UINT image;
    SIZE baseUnits;           // a dialog's
    const DialogTemplate* dialogTemplate;  // a dialog's: the template it is made from
};

// On the window thread. `wnd` handles the window's messages; nullptr gives it a plain CWnd of its
// own, deleted with the window.
HWND CreateWindowRecord(const WindowSpec& spec, CWnd* wnd);

// Makes the window of a control object, owned by `parent`; FALSE, making nothing, when the object
// has a window already or there is no parent window.
BOOL CreateControl(CWnd& control, WindowKind kind, DWORD style, const RECT& rect, CWnd* parent, UINT id, LPCTSTR text);

// Tells the backend; call after the state has changed.
void NotifyChanged(HWND window, UINT changes);

// Calls the window's WindowProc with this as the thread's current message.
LRESULT CallWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The message being handled on this thread, or nullptr.
const MSG* CurrentMessage();

// True when `window` is still the window that had `serial`.
bool IsSameWindow(HWND window, std::uint64_t serial);

// The window thread's own updates from the backend: the user moved or framed a window, or
// minimised or restored it.
void NoteWindowGeometry(HWND window, const RECT& clientOnScreen, const RECT& frame);
void NoteMinimized(HWND window, bool minimized);

// Delivers one input message (mouse, keys, context menu) on the window thread: mouse input for a
// disabled child goes to its parent, input for a disabled top-level window is dropped; then the
// PreTranslateMessage of the window and each parent up to the top-level window, then dispatch.
// Returns FALSE when the input was dropped.
BOOL DeliverInput(MSG& msg);
// The backend's word, with each key input, whether Shift is held.
void NoteShiftKey(bool down);

// The window that takes mouse input at `point` (client coordinates of `topLevel`): the topmost
// shown child under it that is not a static without SS_NOTIFY (those let the pointer through),
// else `topLevel` itself.
HWND InputWindowAt(HWND topLevel, POINT point);

// The image a button shows now: down while pressed, else focused, else disabled, else up, each when
// loaded; 0 for a button without images.
UINT CurrentButtonImage(HWND button);
// Whether a button shows the focus ring over its face: it has the focus and its window shows
// keyboard cues. No ring until a key is used, so a window worked with the mouse looks unmarked.
bool ShowsFocusRing(HWND button);
// Once a key is used in a top-level window, its focused control shows it.
void ShowKeyboardCues(HWND topLevel);

// The built-in behaviour of the window's class (dialog, static, button, progress bar, tooltip).
LRESULT ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ProgressProc(HWND progress, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ToolTipProc(HWND tip, UINT message, WPARAM wParam, LPARAM lParam);

// The messages a control carries out on its own state, on any thread.
bool IsStateMessage(HWND window, UINT message);

// Sets the enabled state of the system menu's items from the window's style and state.
void PrepareSystemMenu(HWND window);

}  // namespace framework
