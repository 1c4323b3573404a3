#pragma once
// The seam between the framework's side of the Win32 backend and the files that talk to Windows.
// Only standard types cross it, so no file needs both the SDK's <windows.h> and the framework's
// own Windows names. Everything here runs on the GUI thread, except Wake.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace framework::win32::native {

using Window = void*;  // a native window
using Record = void*;  // the framework window a native one stands for

struct Point {
    int x;
    int y;
};
struct Rect {
    int left;
    int top;
    int right;
    int bottom;
};
// A bitmap resource and the resource of the same picture drawn at twice the size.
struct Bitmap {
    unsigned id;
    unsigned largeId;
};

// The framework's windows work in 96-dpi units (and points on the screen in those units); the
// native windows are in the display's pixels, scaled by their window's dots per inch, and follow
// it when the window moves to a display of another scale.

// What the native windows report, on the GUI thread.
class Events {
public:
    virtual ~Events() = default;
    // Mouse, key and context-menu input, with the message's own parameters and the pointer. Before
    // each key: whether Shift is held.
    virtual void ShiftKey(bool down) = 0;
    virtual void Input(Record record, unsigned message, std::uintptr_t wParam, std::intptr_t lParam, Point screen) = 0;
    virtual void SystemCommand(Record record, std::uintptr_t command, std::intptr_t lParam) = 0;
    // The system menu is about to open: bring it up to date (MirrorSystemMenu).
    virtual void SystemMenuOpening(Record record) = 0;
    // The window is being painted with `dc` (a native HDC).
    virtual void Paint(Record record, void* dc) = 0;
    virtual void Placed(Record record, Rect clientOnScreen, Rect frame) = 0;
    virtual void Minimized(Record record, bool minimized) = 0;
    virtual void Focused(Record record) = 0;
    // What an owner-drawn button shows now: its bitmap (id 0 for none), and whether the focus ring
    // goes over it.
    struct ButtonFace {
        Bitmap image;
        bool focusRing;
    };
    virtual ButtonFace Face(Record record) = 0;
    // The window is now at another scale: its children are to be placed again.
    virtual void ScaleChanged(Record record) = 0;
    // A Wake arrived, or the frame timer ran out.
    virtual void Woken() = 0;
    virtual void FrameDue() = 0;
};

enum class ControlKind { Static, Button, Progress };

struct MenuItem {
    unsigned flags;  // MF_* as Windows takes them
    std::uintptr_t id;
    std::string text;
};

// Registers the common controls and the hidden window that wakes the GUI thread (the program's
// manifest makes it aware of each display's scale). The calling thread becomes the GUI thread.
bool Start(Events& events);
void Stop();
// From any thread: the GUI thread calls Events::Woken soon. Several wakes before it runs may
// come as one.
void Wake();
// Events::FrameDue once, after `milliseconds`.
void StartFrameTimer(int milliseconds);

// Handles native messages until `ended` returns true, which is asked after each one.
void RunLoop(const std::function<bool()>& ended);

// A hidden, modeless dialog from an in-memory DLGTEMPLATEEX; its controls, in template order.
Window CreateDialogWindow(const std::uint32_t* dialogTemplate, Window owner, Record record);
std::vector<Window> DialogControls(Window dialog);
int ControlId(Window control);
// Takes a control made by the dialog for `record`; a bitmap static shows `image` drawn for its scale.
void AttachControl(Window control, Bitmap image, Record record);
Window CreateControl(ControlKind kind, unsigned long style, unsigned long exStyle, Rect rect, Window parent, int id,
                     const std::string& text, Bitmap image, Record record);
Window CreateToolTip(Window owner);
// The window goes; no more events for its record.
void DestroyNativeWindow(Window window);

void SetText(Window window, const std::string& text);
void SetIcons(Window window, unsigned bigIcon, unsigned smallIcon);
// Client area on the screen: the frame is fitted around it.
void PlaceTopLevel(Window window, Rect client);
void PlaceChild(Window window, Rect rect);
// A child shown comes above its siblings, as the framework's children do.
void ShowChild(Window window, bool visible);
void ShowTopLevel(Window window, bool visible, bool minimized);
void EnableNative(Window window, bool enabled);
void FocusNative(Window window);
void SetProgress(Window window, int lower, int upper, int position);
void SetPushed(Window window, bool pressed);
void Invalidate(Window window);
void UpdateNow(Window window);

// The screen's logical dots per inch, in the windows' units.
int ScreenDpi(bool horizontal);
Rect WorkArea();
Rect ClientRect(Window window);
// A child's rectangle in its parent's client coordinates.
Rect RectInParent(Window window);

void FillBackground(void* dc, Window window);
void DrawIconResource(void* dc, Window window, int x, int y, unsigned icon);

void ShowToolTip(Window tip, const std::string& text, Point screen);
void HideToolTip(Window tip);
// From a timer on the GUI thread: `call` once, after `milliseconds`; a second arm replaces the first.
void ArmToolTipTimer(Window tip, int milliseconds, std::function<void()> call);
void DisarmToolTipTimer(Window tip);

// The window's real system menu: the system's own items, then `appended`; each item's state set
// from `states` (command, MF_* flags).
void MirrorSystemMenu(Window window, const std::vector<MenuItem>& appended, const std::vector<MenuItem>& states);
// Opens it at `screen`; the command chosen comes back as a WM_SYSCOMMAND.
void TrackSystemMenu(Window window, Point screen);
void StartSystemMove(Window window);

int ShowMessageBox(Window owner, const std::string& text, const std::string& caption, unsigned type);

}  // namespace framework::win32::native
