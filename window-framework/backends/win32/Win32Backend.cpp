/*
 * Carries state and events between the framework's window records and the native windows that
 * stand for them. A Peer hangs from a record and holds its native window plus what was last handed
 * to it. WindowCreated makes the pair and runs a full Sync; later changes reach Sync as CHANGE_
 * bits, and DestroyPeer takes the pair apart. In the other direction native events arrive with a
 * record, which RecordOf checks before the event goes on to the framework. Parents must have their
 * Peer before their children, because a child control is taken from, or created in, its parent's
 * native window.
 */
#include "Win32Backend.h"

#include "DialogTemplateEx.h"
#include "FrameworkConstants.h"
#include "Resources.h"
#include "WindowManager.h"

#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace framework::win32 {

// Defined with the message box.
int ShowMessageBox(LPCTSTR text, UINT type);

namespace {

// With each bit set, the tests on `changes` in Sync pass, so a new native window gets its whole
// state at once.
constexpr UINT ALL_CHANGES = ~0u;

// What stands behind a record here. A dialog keeps the controls its template made until the
// records made from the same template items take them, in order.
struct Peer {
    // Stays null when the native window could not be made; NativeOf then gives null and Sync
    // leaves the record alone.
    native::Window window = nullptr;
    std::vector<native::Window> templateControls;
    // Index of the next template control not yet taken. It moves on only when MakeControl finds a
    // matching id.
    std::size_t nextTemplateControl = 0;
    // A tooltip's: what it shows or is about to show, and where.
    std::string tipText;
    native::Point tipPosition{0, 0};
    bool tipShown = false;
    // A child's state as last handed to its native window: a change that ends where it began
    // within one frame (a control hidden and shown again) is not handed on, so nothing repaints.
    std::optional<bool> shown;
    // The packed range and the position. Empty until the first hand-over, and an empty optional
    // differs from any value, so the first Sync always passes them on.
    std::optional<std::pair<std::int64_t, int>> progress;
};

Peer* PeerOf(HWND window) { return window ? static_cast<Peer*>(window->peer) : nullptr; }

HWND RecordOf(native::Record record)
{
    // A native event can name a record that is no longer a window; the handlers below get null for
    // it and drop the event.
    const HWND window = static_cast<HWND>(record);
    return ::IsWindow(window) ? window : nullptr;
}

native::Rect ToNative(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

std::string TextOf(HWND window)
{
    // The copy is made under the lock and the lock is gone on return, so the native calls that use
    // the text run without holding it.
    std::lock_guard lock(window->mutex);
    return window->text;
}

RECT RectOf(HWND window)
{
    std::lock_guard lock(window->mutex);
    return window->rect;
}

native::ControlKind NativeKind(WindowKind kind)
{
    // WindowCreated handles dialogs and tooltips itself, so whatever is neither a button nor a
    // progress bar becomes a static.
    return kind == WindowKind::Button ? native::ControlKind::Button
         : kind == WindowKind::Progress ? native::ControlKind::Progress
                                        : native::ControlKind::Static;
}

native::Bitmap BitmapOf(UINT id)
{
    // Id 0 and an id that is not found both give largeId 0; {0, 0} stands for no picture.
    const BitmapResource* bitmap = id ? FindBitmap(id) : nullptr;
    return {id, bitmap ? bitmap->largeId : 0};
}

// The native control for a child record: the next one the dialog's template made, when it is
// the same item, else a new one.
native::Window MakeControl(HWND window)
{
    Peer* parent = PeerOf(window->parent);
    if (!parent)
        return nullptr;
    if (parent->nextTemplateControl < parent->templateControls.size()) {
        const native::Window control = parent->templateControls[parent->nextTemplateControl];
        // Suppose the template made controls 10, 11 and 12 and the child records come as 10, 11,
        // 99, 12. 10 and 11 take theirs; 99 does not match 12, so it gets a new control and the
        // index stays at 2; then 12 still finds its own.
        if (native::ControlId(control) == window->id) {
            ++parent->nextTemplateControl;
            native::AttachControl(control, BitmapOf(window->image), window);
            return control;
        }
    }
    // Created hidden whatever the record says: the Sync that follows in WindowCreated places the
    // control first and then shows it if the record is visible.
    return native::CreateControl(NativeKind(window->kind), window->style & ~WS_VISIBLE, window->exStyle,
                                 ToNative(RectOf(window)), parent->window, window->id, TextOf(window), BitmapOf(window->image), window);
}

native::Window MakeDialog(HWND window, Peer& peer)
{
    // For a dialog without a template: no items, only the record's own styles. Its children are
    // then all created one by one in MakeControl.
    const DialogTemplate empty{0, TRUE, window->style, window->exStyle, 0, 0, 0, 0, nullptr, {}, 0, {}};
    const TemplateBytes bytes = BuildDialogTemplateEx(window->dialogTemplate ? *window->dialogTemplate : empty);
    const native::Window dialog = native::CreateDialogWindow(bytes.data(), NativeOf(window->parent), window);
    // Collected now, before the child records are made, so that MakeControl can hand them out.
    if (dialog)
        peer.templateControls = native::DialogControls(dialog);
    return dialog;
}

UINT IconId(HICON icon) { return icon ? icon->resourceId : 0; }


}  // namespace

native::Window NativeOf(HWND window)
{
    const Peer* peer = PeerOf(window);
    return peer ? peer->window : nullptr;
}

Win32Backend::Win32Backend()
    : m_guiThread(std::this_thread::get_id()), m_native(*this), m_installation(*this, ShowMessageBox)
{
}

void Win32Backend::WindowCreated(HWND window)
{
    auto* peer = new Peer;
    // Attached before the native window exists. Anything that asks for the native window while it
    // is being made gets null from NativeOf.
    window->peer = peer;
    switch (window->kind) {
    case WindowKind::Dialog:
        peer->window = MakeDialog(window, *peer);
        break;
    case WindowKind::ToolTip:
        peer->window = native::CreateToolTip(NativeOf(window->parent));
        break;
    default:
        peer->window = MakeControl(window);
        break;
    }
    if (peer->window)
        Sync(window, ALL_CHANGES);
}

void Win32Backend::DestroyPeer(HWND window)
{
    Peer* peer = PeerOf(window);
    // Unlinked before the native window goes, so code reached during its destruction finds no Peer
    // through the record. The Peer itself is freed last, also when it never had a native window.
    window->peer = nullptr;
    if (peer && peer->window)
        native::DestroyNativeWindow(peer->window);
    delete peer;
}

void Win32Backend::Wake() { native::Wake(); }

void Win32Backend::StartFrameTimer(int milliseconds) { native::StartFrameTimer(milliseconds); }

void Win32Backend::Woken() { CatchUp(); }

void Win32Backend::FrameDue() { FrameTimerDue(); }

// The native window takes the record's state; only what changed is redrawn. UpdateWindow
// (CHANGE_REPAINT) makes nothing dirty: it paints what already is, at once on the window's thread.
void Win32Backend::Sync(HWND window, UINT changes)
{
    // A tooltip has no state to take here; ToolTipTrack and ToolTipHide drive it.
    const native::Window native = NativeOf(window);
    if (window->kind == WindowKind::ToolTip || !native)
        return;
    if (window->kind == WindowKind::Dialog) {
        if (changes & CHANGE_TEXT)
            native::SetText(native, TextOf(window));
        if (changes & CHANGE_ICON)
            native::SetIcons(native, IconId(window->bigIcon.load()), IconId(window->smallIcon.load()));
        // A dialog's rect is its client area on the screen; a child's, below, is in its parent's
        // client coordinates.
        if (changes & CHANGE_GEOMETRY)
            native::PlaceTopLevel(native, ToNative(RectOf(window)));
        if (changes & CHANGE_STATE)
            native::EnableNative(native, window->enabled.load());
        // Visibility and minimizing go in one call, so a change of either passes the current value
        // of both.
        if (changes & (CHANGE_VISIBLE | CHANGE_SHOW_STATE))
            native::ShowTopLevel(native, window->visible.load(), window->minimized.load());
    } else {
        Peer& peer = *PeerOf(window);
        if (changes & CHANGE_GEOMETRY)
            native::PlaceChild(native, ToNative(RectOf(window)));
        // `shown` starts empty and so differs from false as well as true: the first Sync passes on
        // even a hidden state.
        if (const bool visible = window->visible.load(); (changes & CHANGE_VISIBLE) && peer.shown != visible) {
            native::ShowChild(native, visible);
            peer.shown = visible;
        }
        if (changes & CHANGE_TEXT)
            native::SetText(native, TextOf(window));
        // Compared as a pair, so a new range and a new position within one frame cost a single
        // native call.
        if (const std::pair progress{window->range.load(), window->position.load()};
            (changes & CHANGE_PROGRESS) && peer.progress != progress) {
            native::SetProgress(native, RangeLower(progress.first), RangeUpper(progress.first), progress.second);
            peer.progress = progress;
        }
        // The button type is a number within the masked bits, not a flag of its own. In Windows'
        // numbering BS_OWNERDRAW is 11 and BS_DEFPUSHBUTTON is 1, so testing without the mask
        // would take a default button for an owner-drawn one.
        const bool ownerDrawn = window->kind == WindowKind::Button && (window->style & BS_TYPEMASK) == BS_OWNERDRAW;
        if (window->kind == WindowKind::Button && !ownerDrawn && (changes & CHANGE_STATE))
            native::SetPushed(native, window->pressed.load());
        // An owner-drawn button has no pushed state to set; it is repainted, and Face supplies the
        // picture for its present state.
        if ((ownerDrawn && (changes & CHANGE_STATE)) || (changes & CHANGE_TEXT))
            native::Invalidate(native);
    }
    // Comes last, after the dialog branch has enabled the window: Windows does not give the
    // keyboard focus to a disabled one.
    if ((changes & CHANGE_STATE) && window->focused.load())
        native::FocusNative(native);
}

void Win32Backend::UpdateNow(HWND window)
{
    // Pending changes must reach the native windows first, or the paint would show the state
    // before them.
    FlushChanges();
    if (const native::Window native = NativeOf(TopLevelOf(window)))
        native::UpdateNow(native);
}

void Win32Backend::RunModalLoop(HWND, const std::atomic<bool>& ended)
{
    // The flag is looked at only after a native message has been handled. Setting it does not end
    // the loop by itself; WakeModalLoop supplies the message that makes the loop look again.
    native::RunLoop([&ended] { return ended.load(); });
}

void Win32Backend::WakeModalLoop(HWND) { native::Wake(); }

int Win32Backend::ScreenDpi(HWND, int index) { return native::ScreenDpi(index == LOGPIXELSX); }

RECT Win32Backend::ScreenWorkArea()
{
    const native::Rect area = native::WorkArea();
    return {area.left, area.top, area.right, area.bottom};
}

// Only the window inside Paint has a native context; asking for another, or outside painting,
// gives null, and the drawing functions below then do nothing.
void* Win32Backend::PaintContext(HWND window) { return window == m_painting ? m_paintDc : nullptr; }

void Win32Backend::EraseBackground(HDC dc)
{
    if (dc && dc->paintContext)
        native::FillBackground(dc->paintContext, NativeOf(dc->window));
}

void Win32Backend::DrawIcon(HDC dc, int x, int y, HICON icon)
{
    if (dc && dc->paintContext && icon)
        native::DrawIconResource(dc->paintContext, NativeOf(dc->window), x, y, icon->resourceId);
}

// Until the tip shows, each move starts the wait again: the pointer must rest.
void Win32Backend::ToolTipTrack(HWND tip, LPCTSTR text, POINT screen)
{
    Peer* peer = PeerOf(tip);
    // A tip already showing this text stays where it is. With a different text the wait starts
    // again, and the old tip is left up until the timer runs out.
    if (!peer || !peer->window || (peer->tipShown && peer->tipText == text))
        return;
    peer->tipText = text;
    peer->tipPosition = {screen.x, screen.y};
    // The call keeps the record, not the Peer, which ShowToolTipNow looks up again when the timer
    // runs out.
    native::ArmToolTipTimer(peer->window, ToolTipInitialDelay(), [this, tip] { ShowToolTipNow(tip); });
}

void Win32Backend::ShowToolTipNow(HWND tip)
{
    if (Peer* peer = PeerOf(tip)) {
        native::ShowToolTip(peer->window, peer->tipText, peer->tipPosition);
        peer->tipShown = true;
    }
}

void Win32Backend::ToolTipHide(HWND tip)
{
    Peer* peer = PeerOf(tip);
    if (!peer || !peer->window)
        return;
    // The tip may still be waiting rather than showing, so the timer is stopped in either case.
    // With `tipShown` cleared, the same text has to wait again next time.
    native::DisarmToolTipTimer(peer->window);
    if (peer->tipShown)
        native::HideToolTip(peer->window);
    peer->tipShown = false;
    peer->tipText.clear();
}

// The framework's menu, past the items every system menu starts with, is appended to the real one.
void Win32Backend::MirrorSystemMenu(HWND window)
{
    const HMENU menu = ::GetSystemMenu(window, FALSE);
    if (!menu)
        return;
    std::vector<native::MenuItem> appended;
    std::vector<native::MenuItem> states;
    // Items are told apart by position alone, so the default ones must stay first in the
    // framework's menu. If there were 7 defaults and 9 items, 0 to 6 would only pass their state
    // on and 7 and 8 would be appended.
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const HMENU__::Item& item = menu->items[i];
        const native::MenuItem mirrored{item.flags, item.id, item.text};
        (i < std::size(DEFAULT_SYSTEM_MENU) ? states : appended).push_back(mirrored);
    }
    native::MirrorSystemMenu(NativeOf(window), appended, states);
}

void Win32Backend::TrackSystemMenu(HWND window, HMENU, POINT screen)
{
    MirrorSystemMenu(window);
    if (const native::Window native = NativeOf(window))
        native::TrackSystemMenu(native, {screen.x, screen.y});
}

void Win32Backend::StartSystemMove(HWND window)
{
    if (const native::Window native = NativeOf(window))
        native::StartSystemMove(native);
}

void Win32Backend::ShiftKey(bool down) { NoteShiftKey(down); }

void Win32Backend::Input(native::Record record, unsigned message, std::uintptr_t wParam, std::intptr_t lParam, native::Point screen)
{
    const HWND window = RecordOf(record);
    if (!window)
        return;
    // This message carries a window handle in wParam; the framework needs its own record there,
    // not the native handle.
    if (message == WM_CONTEXTMENU)
        wParam = reinterpret_cast<WPARAM>(window);
    MSG msg{window, message, wParam, lParam, 0, {screen.x, screen.y}};
    DeliverInput(msg);
}

void Win32Backend::SystemCommand(native::Record record, std::uintptr_t command, std::intptr_t lParam)
{
    if (const HWND window = RecordOf(record))
        ::SendMessage(window, WM_SYSCOMMAND, command, lParam);
}

void Win32Backend::SystemMenuOpening(native::Record record)
{
    if (const HWND window = RecordOf(record)) {
        // Must come before the mirroring, which copies the item flags as they are at that moment.
        PrepareSystemMenu(window);
        MirrorSystemMenu(window);
    }
}

void Win32Backend::Paint(native::Record record, void* dc)
{
    const HWND window = RecordOf(record);
    if (!window)
        return;
    // Set only around the WM_PAINT call, so that PaintContext can hand out `dc` while the window
    // procedure paints and not afterwards.
    m_painting = window;
    m_paintDc = dc;
    CallWindowProc(window, WM_PAINT, 0, 0);
    m_painting = nullptr;
    m_paintDc = nullptr;
}

void Win32Backend::Placed(native::Record record, native::Rect client, native::Rect frame)
{
    if (const HWND window = RecordOf(record))
        NoteWindowGeometry(window, {client.left, client.top, client.right, client.bottom},
                           {frame.left, frame.top, frame.right, frame.bottom});
}

void Win32Backend::Minimized(native::Record record, bool minimized)
{
    if (const HWND window = RecordOf(record))
        NoteMinimized(window, minimized);
}

void Win32Backend::Focused(native::Record record)
{
    const HWND window = RecordOf(record);
    if (!window)
        return;
    // A dialog given the focus, as it is when activated, passes it on to its control that has it,
    // as the system's dialogs do.
    if (const HWND focus = ::GetFocus(); window->kind == WindowKind::Dialog && focus && focus != window && TopLevelOf(focus) == window) {
        // Returning here leaves the framework's focus on the control. If the control has no native
        // window, the dialog itself takes the focus below.
        if (const native::Window control = NativeOf(focus)) {
            native::FocusNative(control);
            return;
        }
    }
    ::SetFocus(window);
}

native::Events::ButtonFace Win32Backend::Face(native::Record record)
{
    const HWND window = RecordOf(record);
    return window ? ButtonFace{BitmapOf(CurrentButtonImage(window)), ShowsFocusRing(window)} : ButtonFace{BitmapOf(0), false};
}

void Win32Backend::ScaleChanged(native::Record record)
{
    const HWND window = RecordOf(record);
    if (!window)
        return;
    std::vector<HWND> children;
    {
        // The list is copied so that the lock is released before Sync, which locks each child in
        // turn and calls into the native side.
        std::lock_guard lock(window->mutex);
        children = window->children;
    }
    // The rects themselves have not changed, being in 96-dpi units; placing them again applies the
    // new scale. A child 100 wide covers 100 pixels at 96 dpi and 150 at 144.
    for (HWND child : children)
        Sync(child, CHANGE_GEOMETRY);
}

}  // namespace framework::win32
