// The native windows behind the framework's records: dialogs from in-memory templates, the
// common controls, the hidden window that wakes the GUI thread, and the system's own boxes and
// menus. Input is not handled here: it goes back to the framework, whose message maps, tooltips
// and buttons decide, as they do on every platform.

#include "NativeWindows.h"

#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <atomic>
#include <map>

namespace framework::win32::native {

namespace {

constexpr UINT WAKE_MESSAGE = WM_APP + 1;
constexpr UINT_PTR FRAME_TIMER = 1;
// Tooltip ids start above the frame timer's, as both kinds run on the wake window and WakeProc
// tells them apart by id.
constexpr UINT_PTR FIRST_TOOLTIP_TIMER = 2;
constexpr UINT SYSTEM_COMMAND_MASK = 0xFFF0;  // as WindowConstants.h has it; the SDK names none
constexpr int TOOLTIP_BELOW_POINTER = 20;  // pixels: clear of the arrow pointer
constexpr int TOOLTIP_MAX_WIDTH = 400;
constexpr LPARAM KEY_WAS_DOWN = 1 << 30;
constexpr char WAKE_CLASS[] = "OstrelUploadUtilWake";

// What is kept for one native window: the record its events are reported for and, for a control,
// the procedure that handles what the framework does not take. A null record means the framework
// has let go of a window that may still receive messages.
struct Attached {
    Record record;
    WNDPROC previous;  // a control's own class procedure; nullptr for a dialog
    bool tracksLeave = false;
    Bitmap image{0, 0};  // a bitmap static's, drawn again for each scale it is shown at
    int dpi = 0;         // a dialog's scale, as the system last told it
};

struct ToolTipTimer {
    HWND tip;
    std::function<void()> call;
};

Events* g_events = nullptr;
HWND g_wakeWindow = nullptr;
// True from the posting of a wake message until WakeProc takes it up, so many calls to Wake put
// one message in the queue. Atomic because a wake may come from another thread.
std::atomic<bool> g_wakePending{false};
std::map<HWND, Attached> g_attached;               // GUI thread only
std::map<UINT_PTR, ToolTipTimer> g_toolTipTimers;  // GUI thread only
// Counted when the dialog is created; menu positions from this count on hold the framework's
// items.
std::map<HWND, int> g_systemItems;                 // the system's own items of each system menu
// These bitmaps are created here and deleted in Stop, unlike the shared resources they are made
// from.
std::map<std::pair<unsigned, int>, HBITMAP> g_scaledArt;  // bitmaps resized for a dpi, by id and dpi

HWND Native(Window window) { return static_cast<HWND>(window); }

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

// MulDiv rounds to the nearest whole: 10 units are 15 pixels at 144 dpi, and 3 units are 4 pixels
// at 120 dpi.
int ToPixels(int units, int dpi) { return MulDiv(units, dpi, USER_DEFAULT_SCREEN_DPI); }
int ToUnits(int pixels, int dpi) { return MulDiv(pixels, USER_DEFAULT_SCREEN_DPI, dpi); }
Point ToUnits(POINT point, int dpi) { return {ToUnits(point.x, dpi), ToUnits(point.y, dpi)}; }
RECT ToPixels(Rect rect, int dpi)
{
    // Every edge is scaled by itself, so two children that share an edge in units share it in
    // pixels too, without a gap or an overlap.
    return {ToPixels(rect.left, dpi), ToPixels(rect.top, dpi), ToPixels(rect.right, dpi), ToPixels(rect.bottom, dpi)};
}
Rect ToUnits(RECT rect, int dpi)
{
    return {ToUnits(rect.left, dpi), ToUnits(rect.top, dpi), ToUnits(rect.right, dpi), ToUnits(rect.bottom, dpi)};
}

// A top-level window's client area: its corner and its size scaled apart, so that its size is the
// same wherever it is on the screen.
RECT AreaToPixels(Rect area, int dpi)
{
    // At 120 dpi an area from 2 to 4 becomes 3 to 6, as wide as 0 to 2, which becomes 0 to 3.
    // Scaling the right edge by itself would give 3 to 5.
    const int left = ToPixels(area.left, dpi);
    const int top = ToPixels(area.top, dpi);
    return {left, top, left + ToPixels(area.right - area.left, dpi), top + ToPixels(area.bottom - area.top, dpi)};
}
Rect AreaToUnits(RECT area, int dpi)
{
    const int left = ToUnits(area.left, dpi);
    const int top = ToUnits(area.top, dpi);
    return {left, top, left + ToUnits(area.right - area.left, dpi), top + ToUnits(area.bottom - area.top, dpi)};
}

// A mouse message's point, packed in its lParam, in the window's units.
LPARAM ToUnits(LPARAM lParam, int dpi)
{
    // Coordinates can be negative while the mouse is captured. The WORD cast keeps the low 16
    // bits, so -5 is packed as 0xFFFB and reads back as -5.
    return MAKELPARAM(static_cast<WORD>(ToUnits(GET_X_LPARAM(lParam), dpi)), static_cast<WORD>(ToUnits(GET_Y_LPARAM(lParam), dpi)));
}

Attached* Find(HWND window)
{
    const auto found = g_attached.find(window);
    // A window whose record was dropped counts as unknown, so late messages do not reach the
    // framework.
    return found == g_attached.end() || !found->second.record ? nullptr : &found->second;
}

// The scale of a window's pixels: its dialog's, else the dots per inch of its display, or the
// system's without a window.
int DpiOf(HWND window)
{
    HWND topLevel = window ? GetAncestor(window, GA_ROOT) : nullptr;
    // The stored scale comes first because ScaleTo still needs the old one while the window is
    // changing over. A control has no scale of its own and gets its dialog's through the root
    // window.
    if (const Attached* dialog = topLevel ? Find(topLevel) : nullptr; dialog && dialog->dpi)
        return dialog->dpi;
    const UINT dpi = topLevel ? GetDpiForWindow(topLevel) : 0;
    return static_cast<int>(dpi ? dpi : GetDpiForSystem());
}

Point ScreenPoint(HWND window, LPARAM lParam)
{
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window, &point);
    return ToUnits(point, DpiOf(window));
}

// For events whose message carries no pointer position, such as keys and the pointer leaving.
Point PointerPoint(HWND window)
{
    POINT point{};
    GetCursorPos(&point);
    return ToUnits(point, DpiOf(window));
}

bool IsForwardedKey(WPARAM key) { return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_SPACE; }

// Mouse and key input goes to the framework; true when nothing else may handle it. A right button
// released goes on too: the system makes the context menu of it.
bool HandleInput(HWND window, Attached& attached, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int dpi = DpiOf(window);
    switch (message) {
    case WM_MOUSEMOVE:
        // The system reports a leave once for each request, so the flag is set here and cleared by
        // WM_MOUSELEAVE. If the request fails, the next move tries again.
        if (!attached.tracksLeave) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
            attached.tracksLeave = TrackMouseEvent(&track) != FALSE;
        }
        g_events->Input(attached.record, WM_MOUSEMOVE, wParam, ToUnits(lParam, dpi), ScreenPoint(window, lParam));
        return true;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click; reported as a plain press, it is
    // not lost to the framework.
    case WM_LBUTTONDBLCLK:
        // With the capture the release arrives here even when the pointer has left the window by
        // then.
        SetCapture(window);
        g_events->Input(attached.record, WM_LBUTTONDOWN, wParam, ToUnits(lParam, dpi), ScreenPoint(window, lParam));
        return true;
    case WM_LBUTTONUP:
        // The capture may have gone to another window meanwhile, and that one must keep it.
        if (GetCapture() == window)
            ReleaseCapture();
        g_events->Input(attached.record, WM_LBUTTONUP, wParam, ToUnits(lParam, dpi), ScreenPoint(window, lParam));
        return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        g_events->Input(attached.record, WM_RBUTTONDOWN, wParam, ToUnits(lParam, dpi), ScreenPoint(window, lParam));
        return true;
    case WM_RBUTTONUP:
        g_events->Input(attached.record, WM_RBUTTONUP, wParam, ToUnits(lParam, dpi), ScreenPoint(window, lParam));
        return false;
    case WM_MOUSELEAVE:
        attached.tracksLeave = false;
        g_events->Input(attached.record, WM_MOUSELEAVE, 0, 0, PointerPoint(window));
        return true;
    // This message's point is already in screen coordinates, unlike those of the mouse messages
    // above.
    case WM_CONTEXTMENU:
        // From the keyboard (-1, -1) the point is no point on the screen.
        g_events->Input(attached.record, WM_CONTEXTMENU, 0, lParam == -1 ? lParam : ToUnits(lParam, dpi), PointerPoint(window));
        return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (!IsForwardedKey(wParam))
            return false;
        // A press, repeats included, is always passed on, a release only when its previous-state
        // bit is set. The key is consumed either way.
        if (message == WM_KEYDOWN || (lParam & KEY_WAS_DOWN)) {
            // Input has no argument for modifiers, so the Shift state goes ahead of the key it
            // belongs to.
            g_events->ShiftKey(GetKeyState(VK_SHIFT) < 0);
            g_events->Input(attached.record, message, wParam, 0, PointerPoint(window));
        }
        return true;
    case WM_CHAR:
        // The framework has had this key as WM_KEYDOWN; its character must not act on the control
        // a second time.
        return IsForwardedKey(wParam);
    default:
        return false;
    }
}

// Reports the client area on the screen and the thickness of the frame on each side. With the
// window's corner at (100, 100) and the client's at (108, 131), the left side is 8 and the top 31
// pixels before scaling.
void ReportPlacement(HWND window, Record record)
{
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT outer{};
    GetWindowRect(window, &outer);
    const int dpi = DpiOf(window);
    // A client rectangle starts at zero, so its right and bottom are its width and height.
    const RECT onScreen{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    g_events->Placed(record, AreaToUnits(onScreen, dpi),
                     ToUnits(RECT{onScreen.left - outer.left, onScreen.top - outer.top, outer.right - onScreen.right,
                                  outer.bottom - onScreen.bottom},
                             dpi));
}

HBITMAP BitmapResource(unsigned id)
{
    return static_cast<HBITMAP>(LoadImageA(Module(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_SHARED));
}

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

// The art is drawn for 96 and 192 dpi. Any other scale gets the larger drawing resized smoothly to
// the scale's own pixels, never the smaller one enlarged.
HBITMAP BitmapFor(Bitmap image, int dpi)
{
    // Art without a larger drawing stays at its own size at every scale.
    if (dpi <= USER_DEFAULT_SCREEN_DPI || !image.largeId)
        return BitmapResource(image.id);
    HBITMAP large = BitmapResource(image.largeId);
    if (dpi == 2 * USER_DEFAULT_SCREEN_DPI || !large)
        return large;
    // The lookup adds an empty entry when there is none, and the reference fills it below. If
    // creating the bitmap fails the entry stays null and the next call tries again.
    HBITMAP& scaled = g_scaledArt[{image.id, dpi}];
    if (scaled)
        return scaled;
    const SIZE largeSize = BitmapSize(large);
    // The large drawing is for 192 dpi: one 200 pixels wide becomes 150 at 144 dpi.
    const int width = MulDiv(largeSize.cx, dpi, 2 * USER_DEFAULT_SCREEN_DPI);
    const int height = MulDiv(largeSize.cy, dpi, 2 * USER_DEFAULT_SCREEN_DPI);
    HDC screen = GetDC(nullptr);
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    scaled = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ previousFrom = SelectObject(from, large);
    const HGDIOBJ previousTo = SelectObject(to, scaled);
    // HALFTONE averages the source pixels; Windows asks for the brush origin to be set again after
    // choosing it.
    SetStretchBltMode(to, HALFTONE);
    SetBrushOrgEx(to, 0, 0, nullptr);
    StretchBlt(to, 0, 0, width, height, from, 0, 0, largeSize.cx, largeSize.cy, SRCCOPY);
    // The bitmaps are deselected before the contexts go, since a bitmap can be selected into only
    // one context at a time and both are used again.
    SelectObject(from, previousFrom);
    SelectObject(to, previousTo);
    DeleteDC(from);
    DeleteDC(to);
    ReleaseDC(nullptr, screen);
    return scaled;
}

void ShowBitmap(HWND control, Attached& attached, Bitmap image)
{
    // Remembered so that ScaleTo can draw the same picture again at another scale.
    attached.image = image;
    SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(BitmapFor(image, DpiOf(control))));
}

bool IsBitmapStatic(HWND window, unsigned long style)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    // The static types are numbers in the low style bits and not separate flags, so they are
    // compared under the mask.
    return lstrcmpiA(name, WC_STATICA) == 0 && (style & SS_TYPEMASK) == SS_BITMAP;
}

void Blit(HDC dc, int x, int y, HBITMAP bitmap)
{
    const SIZE size = BitmapSize(bitmap);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

// The focus ring as the system draws one on its own buttons, inside the face.
constexpr int FOCUS_RING_INSET = 3;

void DrawButton(const DRAWITEMSTRUCT& item)
{
    const Attached* attached = Find(item.hwndItem);
    // A button without a record gets an empty face and is filled with the plain button colour.
    const Events::ButtonFace face = attached ? g_events->Face(attached->record) : Events::ButtonFace{{0, 0}, false};
    const int dpi = DpiOf(item.hwndItem);
    HBITMAP bitmap = face.image.id ? BitmapFor(face.image, dpi) : nullptr;
    if (bitmap)
        Blit(item.hDC, item.rcItem.left, item.rcItem.top, bitmap);
    else
        FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    if (face.focusRing) {
        RECT ring = item.rcItem;
        // 3 units are 6 pixels at 192 dpi, so the ring keeps its distance from the edge at every
        // scale.
        const int inset = ToPixels(FOCUS_RING_INSET, dpi);
        InflateRect(&ring, -inset, -inset);
        DrawFocusRect(item.hDC, &ring);
    }
}

// Moved to a display of another scale: the window goes where the system suggests, its client area
// as large in the new pixels as it was in the window's units, each picture is drawn for the new
// scale and the framework places the children again. The frame is measured once the window has
// moved, as the system draws it at the new scale.
void ScaleTo(HWND window, Attached& attached, int dpi, const RECT& suggested)
{
    RECT client{};
    GetClientRect(window, &client);
    // Worked out before the new scale is stored, as DpiOf still gives the old one here. A client
    // 300 pixels wide at 96 dpi is wanted 450 wide at 144.
    const RECT wanted = AreaToPixels(AreaToUnits(client, DpiOf(window)), dpi);
    // Stored before the window moves: the move sends WM_WINDOWPOSCHANGED at once, and
    // ReportPlacement must convert with the new scale.
    attached.dpi = dpi;
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT outer{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // Adds what the client area lacks to the outer size. With an outer width of 470, a client
    // width of 454 and 450 wanted, the window becomes 466 wide.
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + wanted.right - client.right,
                 outer.bottom - outer.top + wanted.bottom - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A bitmap static takes its new picture's size: the framework places it after.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (Attached* control = Find(child); control && control->image.id)
            ShowBitmap(child, *control, control->image);
    }
    g_events->ScaleChanged(attached.record);
    InvalidateRect(window, nullptr, TRUE);
}

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // The record comes through the creation parameter. Messages sent before this one find no
        // entry and get the default handling.
        g_attached[window] = {reinterpret_cast<Record>(lParam), nullptr};
        g_attached[window].dpi = static_cast<int>(GetDpiForWindow(window));
        return FALSE;  // the framework decides where the focus goes
    }
    Attached* attached = Find(window);
    if (!attached)
        return FALSE;
    if (HandleInput(window, *attached, message, wParam, lParam))
        return TRUE;
    switch (message) {
    case WM_SYSCOMMAND: {
        // The system uses the low four bits of the command itself: 0xF012 has to compare as
        // 0xF010. The framework is given the unmasked value.
        const UINT command = static_cast<UINT>(wParam) & SYSTEM_COMMAND_MASK;
        if (command == SC_KEYMENU || command == SC_MOUSEMENU)
            return FALSE;  // the system opens its menu, whose choice comes back here
        g_events->SystemCommand(attached->record, wParam, lParam);
        return TRUE;
    }
    case WM_INITMENUPOPUP:
        // The high word is set only for the window's own system menu.
        if (HIWORD(lParam))
            g_events->SystemMenuOpening(attached->record);
        return FALSE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint also marks the area as painted; without it the system would keep sending
        // WM_PAINT.
        HDC dc = BeginPaint(window, &paint);
        g_events->Paint(attached->record, dc);
        EndPaint(window, &paint);
        return TRUE;
    }
    case WM_DRAWITEM:
        DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        // A dialog procedure's TRUE says only that the message was handled; the message's own
        // result is left in this slot.
        SetWindowLongPtrA(window, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_WINDOWPOSCHANGED:
        ReportPlacement(window, attached->record);
        // The default handling must still see this message, because it is what sends the WM_SIZE
        // that is handled below.
        return FALSE;
    case WM_DPICHANGED:
        ScaleTo(window, *attached, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return TRUE;
    case WM_SIZE:
        // Other kinds of sizing, such as maximizing, say nothing about being minimized and are not
        // reported.
        if (wParam == SIZE_MINIMIZED || wParam == SIZE_RESTORED)
            g_events->Minimized(attached->record, wParam == SIZE_MINIMIZED);
        return FALSE;
    case WM_SETFOCUS:
        g_events->Focused(attached->record);
        return TRUE;
    case WM_COMMAND:
    case WM_CLOSE:
        return TRUE;  // the framework's buttons and close box have spoken already
    case WM_NCDESTROY:
        g_attached.erase(window);
        g_systemItems.erase(window);
        return FALSE;
    default:
        return FALSE;
    }
}

LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Looks in the map itself and not through Find: a control whose record was dropped still needs
    // its class procedure for its last messages.
    const auto found = g_attached.find(window);
    if (found == g_attached.end())
        return DefWindowProcA(window, message, wParam, lParam);
    // Copied because the entry is erased below, before the last call that needs it.
    const WNDPROC previous = found->second.previous;
    if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message a window gets, so the class procedure is put back and
        // the entry dropped here.
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        g_attached.erase(found);
        return CallWindowProcA(previous, window, message, wParam, lParam);
    }
    if (Attached* attached = Find(window)) {
        if (HandleInput(window, *attached, message, wParam, lParam))
            return 0;
        // The focus message goes on to the control as well, which does its own work for it.
        if (message == WM_SETFOCUS)
            g_events->Focused(attached->record);
    }
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

LRESULT CALLBACK WakeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WAKE_MESSAGE) {
        // Cleared before the call, so that a wake asked for while Woken runs posts a new message.
        // Cleared afterwards, that wake would be lost.
        g_wakePending.store(false);
        g_events->Woken();
        return 0;
    }
    if (message == WM_TIMER) {
        // A system timer repeats until it is killed; this makes both kinds fire once.
        KillTimer(window, wParam);
        if (wParam == FRAME_TIMER) {
            // A tooltip id no longer in the map belongs to a timer disarmed after its message was
            // queued, and is ignored.
            g_events->FrameDue();
        } else if (const auto found = g_toolTipTimers.find(wParam); found != g_toolTipTimers.end()) {
            // Taken out of the map before it runs, as the call may arm or disarm timers and so
            // change the map under it.
            const std::function<void()> call = std::move(found->second.call);
            g_toolTipTimers.erase(found);
            call();
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void AddClipSiblings(HWND window)
{
    // Keeps a control from painting over the siblings that lie above it.
    SetWindowLongPtrA(window, GWL_STYLE, GetWindowLongPtrA(window, GWL_STYLE) | WS_CLIPSIBLINGS);
}

}  // namespace

// Must succeed before Wake or a timer is used, as both need the wake window. The events object has
// to outlive the session, which ends with Stop.
bool Start(Events& events)
{
    g_events = &events;
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSA wakeClass{};
    wakeClass.lpfnWndProc = WakeProc;
    wakeClass.hInstance = Module();
    wakeClass.lpszClassName = WAKE_CLASS;
    RegisterClassA(&wakeClass);
    // A message-only window is never shown, but takes posted messages and timers like any other.
    g_wakeWindow = CreateWindowExA(0, WAKE_CLASS, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Module(), nullptr);
    return g_wakeWindow != nullptr;
}

void Stop()
{
    // The window goes first: its timers end with it, and its class cannot be unregistered while it
    // exists.
    if (g_wakeWindow)
        DestroyWindow(g_wakeWindow);
    g_wakeWindow = nullptr;
    // A wake still pending went with the window: the next session's first wake must post anew.
    g_wakePending.store(false);
    g_toolTipTimers.clear();
    for (const auto& [key, bitmap] : g_scaledArt)
        DeleteObject(bitmap);
    g_scaledArt.clear();
    UnregisterClassA(WAKE_CLASS, Module());
    g_events = nullptr;
}

void Wake()
{
    // Only the call that turns the flag from false to true posts.
    if (!g_wakePending.exchange(true))
        PostMessageA(g_wakeWindow, WAKE_MESSAGE, 0, 0);
}

// The timer has one fixed id, so a call before it fires starts the wait anew.
void StartFrameTimer(int milliseconds) { SetTimer(g_wakeWindow, FRAME_TIMER, static_cast<UINT>(milliseconds), nullptr); }

void RunLoop(const std::function<bool()>& ended)
{
    MSG msg;
    // The condition is tested between messages, so a change in it is noticed only once some
    // message has arrived.
    while (!ended()) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside this one
            return;
        }
        if (got < 0)
            return;
        TranslateMessage(&msg);
        // Messages do not pass through IsDialogMessage, so Tab, Enter and Escape reach the window
        // procedures, where HandleInput gives them to the framework.
        DispatchMessageA(&msg);
    }
}

Window CreateDialogWindow(const std::uint32_t* dialogTemplate, Window owner, Record record)
{
    // WM_INITDIALOG is handled inside this call, so the dialog's entry exists by the time it
    // returns.
    HWND dialog = CreateDialogIndirectParamA(Module(), reinterpret_cast<LPCDLGTEMPLATEA>(dialogTemplate), Native(owner),
                                             DialogProc, reinterpret_cast<LPARAM>(record));
    if (dialog)
        g_systemItems[dialog] = GetMenuItemCount(GetSystemMenu(dialog, FALSE));
    return dialog;
}

std::vector<Window> DialogControls(Window dialog)
{
    std::vector<Window> controls;
    // Walks the direct children from the top of the z-order down, which for a dialog just created
    // is the order of its template's items.
    for (HWND child = GetWindow(Native(dialog), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        controls.push_back(child);
    return controls;
}

int ControlId(Window control) { return GetDlgCtrlID(Native(control)); }

void AttachControl(Window control, Bitmap image, Record record)
{
    HWND window = Native(control);
    AddClipSiblings(window);
    const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    // The entry has to be there before ControlProc is installed, as that procedure falls back to
    // DefWindowProc for a window it does not find.
    Attached& attached = g_attached[window] = {record, previous};
    if (image.id && IsBitmapStatic(window, static_cast<unsigned long>(GetWindowLongPtrA(window, GWL_STYLE))))
        ShowBitmap(window, attached, image);
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc));
}

Window CreateControl(ControlKind kind, unsigned long style, unsigned long exStyle, Rect rect, Window parent, int id,
                     const std::string& text, Bitmap image, Record record)
{
    const char* windowClass = kind == ControlKind::Button ? WC_BUTTONA : kind == ControlKind::Progress ? PROGRESS_CLASSA : WC_STATICA;
    // The control does not exist yet, so the scale is taken from its parent.
    const RECT pixels = ToPixels(rect, DpiOf(Native(parent)));
    // For a child window the menu argument carries the control's id. Messages sent during creation
    // go to the class procedure alone, as the control is attached only afterwards.
    HWND window = CreateWindowExA(exStyle, windowClass, text.c_str(), style, pixels.left, pixels.top, pixels.right - pixels.left,
                                  pixels.bottom - pixels.top, Native(parent), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  Module(), nullptr);
    if (!window)
        return nullptr;
    AttachControl(window, image, record);
    return window;
}

Window CreateToolTip(Window owner)
{
    HWND tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Native(owner), nullptr, Module(), nullptr);
    if (!tip)
        return nullptr;
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    // A tracked tooltip shows only when told to and at the position given, so the framework
    // decides both.
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    // The owner, with an id left at zero, names this tool; showing and hiding must fill in the
    // same pair to find it.
    tool.hwnd = Native(owner);
    tool.lpszText = const_cast<char*>("");
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    return tip;
}

void DestroyNativeWindow(Window window)
{
    HWND native = Native(window);
    // Dropped first, so that the messages DestroyWindow sends no longer reach a record that is
    // going away.
    if (Attached* attached = Find(native))
        attached->record = nullptr;
    DisarmToolTipTimer(window);
    // The window may be gone already, since destroying a parent or an owner takes its children and
    // owned windows along.
    if (native && IsWindow(native))
        DestroyWindow(native);
}

void SetText(Window window, const std::string& text) { SetWindowTextA(Native(window), text.c_str()); }

void SetIcons(Window window, unsigned bigIcon, unsigned smallIcon)
{
    const auto load = [](unsigned id, int cx, int cy) -> LPARAM {
        // Id zero clears the icon. The loaded icons are shared, so the system keeps them and
        // nobody destroys them here.
        return id ? reinterpret_cast<LPARAM>(LoadImageA(Module(), MAKEINTRESOURCEA(id), IMAGE_ICON, GetSystemMetrics(cx),
                                                        GetSystemMetrics(cy), LR_SHARED))
                  : 0;
    };
    SendMessageA(Native(window), WM_SETICON, ICON_BIG, load(bigIcon, SM_CXICON, SM_CYICON));
    SendMessageA(Native(window), WM_SETICON, ICON_SMALL, load(smallIcon, SM_CXSMICON, SM_CYSMICON));
}

void PlaceTopLevel(Window window, Rect client)
{
    HWND native = Native(window);
    const int dpi = DpiOf(native);
    RECT outer = AreaToPixels(client, dpi);
    // Grows the client rectangle by the frame: with 8 pixels on each side, 100 to 500 becomes 92
    // to 508. The position given is therefore the client's corner, not the frame's.
    AdjustWindowRectExForDpi(&outer, static_cast<DWORD>(GetWindowLongPtrA(native, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrA(native, GWL_EXSTYLE)), static_cast<UINT>(dpi));
    SetWindowPos(native, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void PlaceChild(Window window, Rect rect)
{
    const RECT pixels = ToPixels(rect, DpiOf(Native(window)));
    SetWindowPos(Native(window), nullptr, pixels.left, pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowChild(Window window, bool visible)
{
    HWND native = Native(window);
    if (!visible) {
        ShowWindow(native, SW_HIDE);
        return;
    }
    // A control being shown also goes to the top of its siblings, so where controls overlap the
    // one shown last is seen.
    SetWindowPos(native, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void ShowTopLevel(Window window, bool visible, bool minimized)
{
    HWND native = Native(window);
    if (!visible) {
        ShowWindow(native, SW_HIDE);
    } else if (minimized) {
        // A minimized window still counts as visible, so being iconic is tested before visibility.
        // A window already up and not minimized is left alone, and the foreground is taken only
        // when a hidden one appears.
        ShowWindow(native, SW_MINIMIZE);
    } else if (IsIconic(native)) {
        ShowWindow(native, SW_RESTORE);
    } else if (!IsWindowVisible(native)) {
        ShowWindow(native, SW_SHOW);
        SetForegroundWindow(native);
    }
}

void EnableNative(Window window, bool enabled) { EnableWindow(Native(window), enabled ? TRUE : FALSE); }

void FocusNative(Window window)
{
    if (GetFocus() != Native(window))
        SetFocus(Native(window));
}

void SetProgress(Window window, int lower, int upper, int position)
{
    // The range goes first because the control limits a position to the range it has at that
    // moment.
    SendMessageA(Native(window), PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
    SendMessageA(Native(window), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

// Changes only how the button looks; no click is reported for it.
void SetPushed(Window window, bool pressed) { SendMessageA(Native(window), BM_SETSTATE, pressed ? TRUE : FALSE, 0); }

void Invalidate(Window window) { InvalidateRect(Native(window), nullptr, FALSE); }

// Paints at once what is already marked invalid, children included, and marks nothing new.
void UpdateNow(Window window) { RedrawWindow(Native(window), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

int ScreenDpi(bool horizontal)
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, horizontal ? LOGPIXELSX : LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // In the windows' units: the screen's dots per inch against the scale the system draws at,
    // which are the same at every scale it tells an aware program of.
    return ToUnits(dpi, DpiOf(nullptr));
}

Rect WorkArea()
{
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return ToUnits(area, DpiOf(nullptr));
}

Rect ClientRect(Window window)
{
    RECT client{};
    GetClientRect(Native(window), &client);
    return ToUnits(client, DpiOf(Native(window)));
}

Rect RectInParent(Window window)
{
    RECT outer{};
    GetWindowRect(Native(window), &outer);
    // Maps both corners of the rectangle together from the screen to the parent's client area.
    MapWindowPoints(nullptr, GetParent(Native(window)), reinterpret_cast<POINT*>(&outer), 2);
    return ToUnits(outer, DpiOf(Native(window)));
}

void FillBackground(void* dc, Window window)
{
    RECT client{};
    GetClientRect(Native(window), &client);
    FillRect(static_cast<HDC>(dc), &client, GetSysColorBrush(COLOR_BTNFACE));
}

void DrawIconResource(void* dc, Window window, int x, int y, unsigned icon)
{
    const int dpi = DpiOf(Native(window));
    // Loaded at the size the system uses for this scale, so that the zero sizes below draw it at
    // its own size without stretching.
    const int size = GetSystemMetricsForDpi(SM_CXICON, static_cast<UINT>(dpi));
    if (HICON image = static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(icon), IMAGE_ICON, size, size, LR_SHARED)))
        DrawIconEx(static_cast<HDC>(dc), ToPixels(x, dpi), ToPixels(y, dpi), image, 0, 0, 0, nullptr, DI_NORMAL);
}

void ShowToolTip(Window tip, const std::string& text, Point screen)
{
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = GetWindow(Native(tip), GW_OWNER);
    tool.lpszText = const_cast<char*>(text.c_str());
    const int dpi = DpiOf(tool.hwnd);
    SendMessageA(Native(tip), TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
    // Setting a width also lets the tooltip wrap long text and honour line breaks.
    SendMessageA(Native(tip), TTM_SETMAXTIPWIDTH, 0, ToPixels(TOOLTIP_MAX_WIDTH, dpi));
    // The distance below the pointer is added before scaling, so it is 40 pixels at 192 dpi.
    SendMessageA(Native(tip), TTM_TRACKPOSITION, 0,
                 MAKELPARAM(ToPixels(screen.x, dpi), ToPixels(screen.y + TOOLTIP_BELOW_POINTER, dpi)));
    // Activated last, so the tooltip appears with its new text already in place.
    SendMessageA(Native(tip), TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void HideToolTip(Window tip)
{
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = GetWindow(Native(tip), GW_OWNER);
    SendMessageA(Native(tip), TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

void ArmToolTipTimer(Window tip, int milliseconds, std::function<void()> call)
{
    // A tip has at most one timer waiting; arming it again replaces the earlier call.
    DisarmToolTipTimer(tip);
    UINT_PTR id = FIRST_TOOLTIP_TIMER;
    // Takes the lowest free id: with 2 and 4 in use, the new timer gets 3.
    while (g_toolTipTimers.contains(id))
        ++id;
    g_toolTipTimers[id] = {Native(tip), std::move(call)};
    SetTimer(g_wakeWindow, id, static_cast<UINT>(milliseconds), nullptr);
}

void DisarmToolTipTimer(Window tip)
{
    for (auto it = g_toolTipTimers.begin(); it != g_toolTipTimers.end();) {
        if (it->second.tip == Native(tip)) {
            KillTimer(g_wakeWindow, it->first);
            // Erasing returns the next entry, so the loop goes on without touching the erased one.
            it = g_toolTipTimers.erase(it);
        } else {
            ++it;
        }
    }
}

void MirrorSystemMenu(Window window, const std::vector<MenuItem>& appended, const std::vector<MenuItem>& states)
{
    HWND native = Native(window);
    HMENU menu = GetSystemMenu(native, FALSE);
    const auto own = g_systemItems.find(native);
    // A window not created by CreateDialogWindow has no count, and its menu is left as it is.
    if (!menu || own == g_systemItems.end())
        return;
    // Deletes from the end, so the positions still to be visited do not shift. With 7 system items
    // and 9 present, 8 goes and then 7.
    for (int position = GetMenuItemCount(menu) - 1; position >= own->second; --position)
        DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
    for (const MenuItem& item : appended)
        AppendMenuA(menu, item.flags, item.id, item.flags & MF_SEPARATOR ? nullptr : item.text.c_str());
    // An item with neither flag set is enabled again, since enabled is the absence of both. Going
    // by command reaches the system's own items too.
    for (const MenuItem& item : states)
        EnableMenuItem(menu, static_cast<UINT>(item.id), MF_BYCOMMAND | (item.flags & (MF_GRAYED | MF_DISABLED)));
}

// The window must be the foreground one for the menu to close when the user clicks elsewhere.
void TrackSystemMenu(Window window, Point screen)
{
    HWND native = Native(window);
    SetForegroundWindow(native);
    const int dpi = DpiOf(native);
    // The choice comes back as the return value and not as a message; zero means the menu was
    // dismissed.
    const UINT command = static_cast<UINT>(TrackPopupMenu(GetSystemMenu(native, FALSE), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                          ToPixels(screen.x, dpi), ToPixels(screen.y, dpi), 0, native, nullptr));
    // Goes with the SetForegroundWindow above: the empty message makes the menu's window take a
    // turn, without which the next menu could close as soon as it opens.
    PostMessageA(native, WM_NULL, 0, 0);
    if (command)
        PostMessageA(native, WM_SYSCOMMAND, command, MAKELPARAM(screen.x, screen.y));
}

// Calls the default procedure directly: sent to the window, the command would go to the framework
// through DialogProc and no move would start.
void StartSystemMove(Window window) { DefWindowProcA(Native(window), WM_SYSCOMMAND, SC_MOVE, 0); }

int ShowMessageBox(Window owner, const std::string& text, const std::string& caption, unsigned type)
{
    // Blocks until the box is answered, but runs a message loop meanwhile, so wakes and timers are
    // still served.
    return MessageBoxA(Native(owner), text.c_str(), caption.c_str(), type);
}

}  // namespace framework::win32::native
