// Window records: making and destroying them, and the window calls that read and change them.

#include "Menu.h"
#include "Resources.h"
#include "WindowManager.h"
#include "Wnd.h"

#include "FrameworkConstants.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// Guards `g_live` alone. The functions here release it before taking a window's own mutex, so the
// two are not held together and need no fixed order.
std::mutex g_liveMutex;
// Live handles and their serials. A handle is looked up here by address alone, so asking about a
// destroyed window does not read its freed record.
std::unordered_map<HWND, std::uint64_t> g_live;
// Serials start at 1 and are not given out twice, which tells a new record from a destroyed one
// whose address the allocator has reused.
std::atomic<std::uint64_t> g_nextSerial{1};
std::atomic<HWND> g_focus{nullptr};
// Points at a local of the innermost CallWindowProc on this thread, so it must not be kept after
// that call returns.
thread_local const MSG* t_currentMessage = nullptr;

// The size a static with an image takes: its image's.
void SizeToImage(HWND window)
{
    if (window->kind != framework::WindowKind::Static)
        return;
    // The type is a number, not a set of bits, so it is masked out and compared whole.
    const DWORD type = window->style & SS_TYPEMASK;
    LONG width = 0;
    LONG height = 0;
    if (type == SS_BITMAP) {
        const framework::BitmapResource* bitmap = framework::FindBitmap(window->image);
        if (!bitmap)
            return;
        width = bitmap->width;
        height = bitmap->height;
    } else if (type == SS_ICON) {
        width = ::GetSystemMetrics(SM_CXICON);
        height = ::GetSystemMetrics(SM_CYICON);
    } else {
        return;
    }
    // The top left corner stays as given. A 48 by 16 bitmap placed at (10, 20) gets the rectangle
    // (10, 20, 58, 36).
    window->rect.right = window->rect.left + width;
    window->rect.bottom = window->rect.top + height;
}

// Where the window's client area starts on the screen.
POINT ClientOrigin(HWND window)
{
    POINT origin{0, 0};
    // Adds each child's offset within its parent and ends with the top-level window, whose `rect`
    // is already in screen coordinates. A child at (10, 20) in a window whose client area starts
    // at (100, 200) gives (110, 220). Each record is locked in turn, so the caller must not hold
    // the mutex of any window on the way up.
    for (HWND w = window; w; w = framework::IsChildWindow(w) ? w->parent : nullptr) {
        std::lock_guard lock(w->mutex);
        origin.x += w->rect.left;
        origin.y += w->rect.top;
    }
    return origin;
}

// The exchange hands back the old value, so when several threads set the same value only the one
// that changed it notifies the backend.
void SetFlag(HWND window, std::atomic<bool> HWND__::*flag, bool value, UINT change)
{
    if ((window->*flag).exchange(value) != value)
        framework::NotifyChanged(window, change);
}

}  // namespace

namespace framework {

HWND TopLevelOf(HWND window)
{
    while (window && IsChildWindow(window))
        window = window->parent;
    return window;
}

// Needs both the style and a parent. A window with a parent but no WS_CHILD is merely owned: it
// counts as top-level, and its `rect` is in screen coordinates.
bool IsChildWindow(HWND window) { return window && (window->style & WS_CHILD) && window->parent; }

bool OnWindowThread(HWND window) { return window && window->thread == std::this_thread::get_id(); }

// Fills in the record first, then enters it in `g_live`, then in its parent's list, and tells the
// backend last, when the window can be found by every route and no lock is held.
HWND CreateWindowRecord(const WindowSpec& spec, CWnd* wnd)
{
    auto* window = new HWND__;
    window->kind = spec.kind;
    window->id = spec.id;
    window->style = spec.style;
    window->exStyle = spec.exStyle;
    window->parent = spec.parent;
    window->serial = g_nextSerial.fetch_add(1);
    window->thread = std::this_thread::get_id();
    window->image = spec.image;
    window->baseUnits = spec.baseUnits;
    window->dialogTemplate = spec.dialogTemplate;
    window->visible = (spec.style & WS_VISIBLE) != 0;
    window->enabled = (spec.style & WS_DISABLED) == 0;
    // Both bounds share one 64-bit atomic, so a reader cannot see a new lower bound with an old
    // upper one.
    window->range = PackRange(PROGRESS_DEFAULT_LOWER, PROGRESS_DEFAULT_UPPER);
    window->rect = spec.rect;
    window->text = spec.text ? spec.text : "";
    SizeToImage(window);
    if (!wnd) {
        wnd = new CWnd;
        window->ownsWnd = true;
    }
    window->wnd = wnd;
    wnd->m_hWnd = window;
    {
        std::lock_guard lock(g_liveMutex);
        g_live.emplace(window, window->serial);
    }
    // Tooltips go to `popups` even if they have WS_CHILD, which keeps them out of GetDlgItem's
    // search. DestroyWindow goes through both lists.
    if (spec.parent) {
        std::lock_guard lock(spec.parent->mutex);
        if (spec.kind == WindowKind::ToolTip)
            spec.parent->popups.push_back(window);
        else if (spec.style & WS_CHILD)
            spec.parent->children.push_back(window);
    }
    CurrentBackend().WindowCreated(window);
    return window;
}

BOOL CreateControl(CWnd& control, WindowKind kind, DWORD style, const RECT& rect, CWnd* parent, UINT id, LPCTSTR text)
{
    if (control.m_hWnd || !parent || !parent->m_hWnd)
        return FALSE;
    CreateWindowRecord({kind, static_cast<int>(id), style, 0, parent->m_hWnd, rect, text, 0, {0, 0}, nullptr}, &control);
    return TRUE;
}

void NotifyChanged(HWND window, UINT changes) { CurrentBackend().WindowChanged(window, changes); }

LRESULT CallWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const MSG current{window, message, wParam, lParam, 0, {0, 0}};
    // Messages nest when a handler sends another one. The outer message is put back afterwards, so
    // the outer handler finds its own again.
    const MSG* const outer = t_currentMessage;
    t_currentMessage = &current;
    // The handler may destroy the window, so nothing after this call reads `window`.
    const LRESULT result = window->wnd->WindowProc(message, wParam, lParam);
    t_currentMessage = outer;
    return result;
}

const MSG* CurrentMessage() { return t_currentMessage; }

bool IsSameWindow(HWND window, std::uint64_t serial)
{
    std::lock_guard lock(g_liveMutex);
    const auto found = g_live.find(window);
    return found != g_live.end() && found->second == serial;
}

// Both rectangles change under one lock, so GetWindowRect cannot combine a new client area with an
// old frame. The backend is the source of this news and is not notified back.
void NoteWindowGeometry(HWND window, const RECT& clientOnScreen, const RECT& frame)
{
    std::lock_guard lock(window->mutex);
    window->rect = clientOnScreen;
    window->frame = frame;
}

void NoteMinimized(HWND window, bool minimized) { window->minimized.store(minimized); }

}  // namespace framework

BOOL IsWindow(HWND window)
{
    std::lock_guard lock(g_liveMutex);
    return g_live.contains(window);
}

BOOL ShowWindow(HWND window, int command)
{
    if (!window)
        return FALSE;
    UINT changes = 0;
    // The other commands leave the minimized state alone: SW_SHOW on a minimized window makes it
    // visible but does not restore it.
    if (command == SW_MINIMIZE || command == SW_RESTORE || command == SW_SHOWNORMAL) {
        const bool minimize = command == SW_MINIMIZE;
        if (window->minimized.exchange(minimize) != minimize)
            changes |= framework::CHANGE_SHOW_STATE;
    }
    // Every command but SW_HIDE shows the window, so SW_MINIMIZE on a hidden, unminimized one sets
    // both change bits, sent in one notification.
    const bool show = command != SW_HIDE;
    const bool wasVisible = window->visible.exchange(show);
    if (wasVisible != show)
        changes |= framework::CHANGE_VISIBLE;
    if (changes)
        framework::NotifyChanged(window, changes);
    return wasVisible;
}

BOOL IsWindowVisible(HWND window)
{
    if (!window)
        return FALSE;
    // The walk ends at the top-level window; whether that window's owner is shown, or whether it
    // is minimized, does not count.
    for (HWND w = window; w; w = framework::IsChildWindow(w) ? w->parent : nullptr) {
        if (!w->visible.load())
            return FALSE;
    }
    return TRUE;
}

BOOL UpdateWindow(HWND window)
{
    if (!window)
        return FALSE;
    framework::NotifyChanged(window, framework::CHANGE_REPAINT);
    // Only the window's own thread paints at once; from another thread the repaint stays a pending
    // change.
    if (framework::OnWindowThread(window))
        framework::CurrentBackend().UpdateNow(window);
    return TRUE;
}

BOOL SetWindowText(HWND window, LPCTSTR text)
{
    if (!window)
        return FALSE;
    bool changed = false;
    {
        // The lock ends before the notification, because the mutex is not recursive and a backend
        // that reads the text at once would block on it.
        std::lock_guard lock(window->mutex);
        const std::string newText = text ? text : "";
        changed = window->text != newText;
        window->text = newText;
    }
    if (changed)
        framework::NotifyChanged(window, framework::CHANGE_TEXT);
    return TRUE;
}

int GetWindowText(HWND window, LPTSTR buffer, int bufferSize)
{
    if (!window || !buffer || bufferSize <= 0)
        return 0;
    std::lock_guard lock(window->mutex);
    // One byte is kept for the terminator: "Cancel" with a buffer size of 5 gives "Canc" and
    // returns 4.
    const std::size_t length = std::min(window->text.size(), static_cast<std::size_t>(bufferSize - 1));
    std::memcpy(buffer, window->text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

BOOL GetWindowRect(HWND window, LPRECT rect)
{
    if (!window || !rect)
        return FALSE;
    if (framework::IsChildWindow(window)) {
        // Worked out before this window's mutex is taken, since ClientOrigin locks records itself.
        const POINT origin = ClientOrigin(window->parent);
        std::lock_guard lock(window->mutex);
        *rect = {origin.x + window->rect.left, origin.y + window->rect.top, origin.x + window->rect.right,
                 origin.y + window->rect.bottom};
        return TRUE;
    }
    // A client area of (108, 131, 508, 431) with a frame of 8, 31, 8 and 8 gives (100, 100, 516,
    // 439).
    std::lock_guard lock(window->mutex);
    *rect = {window->rect.left - window->frame.left, window->rect.top - window->frame.top,
             window->rect.right + window->frame.right, window->rect.bottom + window->frame.bottom};
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect)
{
    if (!window || !rect)
        return FALSE;
    std::lock_guard lock(window->mutex);
    *rect = {0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point)
{
    if (!window || !point)
        return FALSE;
    const POINT origin = ClientOrigin(window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point)
{
    if (!window || !point)
        return FALSE;
    const POINT origin = ClientOrigin(window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    if (!window)
        return FALSE;
    {
        std::lock_guard lock(window->mutex);
        if (framework::IsChildWindow(window)) {
            window->rect = {x, y, x + width, y + height};
        } else {
            // The reverse of GetWindowRect: the frame is taken off the outer size. Moving to (100,
            // 100) with size 416 by 339 and a frame of 8, 31, 8 and 8 stores (108, 131, 508, 431).
            const RECT& f = window->frame;
            window->rect = {x + f.left, y + f.top, x + width - f.right, y + height - f.bottom};
        }
    }
    framework::NotifyChanged(window, framework::CHANGE_GEOMETRY | (repaint ? UINT{framework::CHANGE_REPAINT} : 0u));
    return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window)
        return 0;
    if (framework::OnWindowThread(window))
        return framework::CallWindowProc(window, message, wParam, lParam);
    // Goes straight to the control's built-in behaviour, so the window object's WindowProc does
    // not run on a foreign thread.
    if (framework::IsStateMessage(window, message))
        return framework::ControlProc(window, message, wParam, lParam);
    ::PostMessage(window, message, wParam, lParam);
    return 0;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A worker may post to a window that has gone meanwhile: its record is not read then.
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(g_liveMutex);
        const auto found = g_live.find(window);
        if (found == g_live.end())
            return FALSE;
        serial = found->second;
    }
    // Only values are captured. The window may be destroyed before this runs, and its address may
    // by then belong to another window, so the serial is compared again. TRUE therefore means
    // queued, not handled.
    framework::CurrentBackend().Post([window, serial, message, wParam, lParam] {
        if (framework::IsSameWindow(window, serial))
            framework::CallWindowProc(window, message, wParam, lParam);
    });
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id)
{
    if (!dialog)
        return nullptr;
    std::lock_guard lock(dialog->mutex);
    // Searches direct children only. When several share an id, as statics with IDC_STATIC may, the
    // one made first is returned.
    const auto found = std::find_if(dialog->children.begin(), dialog->children.end(),
                                    [id](HWND child) { return child->id == id; });
    return found == dialog->children.end() ? nullptr : *found;
}

int GetDlgCtrlID(HWND window) { return window ? window->id : 0; }

HWND GetParent(HWND window) { return window ? window->parent : nullptr; }

BOOL IsIconic(HWND window) { return window && window->minimized.load(); }

BOOL EnableWindow(HWND window, BOOL enable)
{
    if (!window)
        return FALSE;
    const bool wasEnabled = window->enabled.load();
    SetFlag(window, &HWND__::enabled, enable != FALSE, framework::CHANGE_STATE);
    return !wasEnabled;
}

BOOL IsWindowEnabled(HWND window) { return window && window->enabled.load(); }

HWND SetFocus(HWND window)
{
    // The new focus is stored before either flag changes, so a backend that calls GetFocus during
    // the notifications already gets the new window. Null just takes the focus away.
    const HWND previous = g_focus.exchange(window);
    if (previous != window) {
        if (previous)
            SetFlag(previous, &HWND__::focused, false, framework::CHANGE_STATE);
        if (window)
            SetFlag(window, &HWND__::focused, true, framework::CHANGE_STATE);
    }
    return previous;
}

HWND GetFocus() { return g_focus.load(); }

BOOL DestroyWindow(HWND window)
{
    if (!IsWindow(window))
        return FALSE;
    std::vector<HWND> owned;
    {
        std::lock_guard lock(window->mutex);
        // Works on a copy, because each nested DestroyWindow locks this same mutex to erase itself
        // from these lists.
        owned = window->popups;
        owned.insert(owned.end(), window->children.begin(), window->children.end());
    }
    // Reverse order destroys the children, newest first, and then the tooltips: with children A
    // and B and tooltip T the order is B, A, T.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        ::DestroyWindow(*it);

    // The backend hears of it while the record is still whole and live, so it can read the record
    // to release what it attached.
    framework::CurrentBackend().WindowDestroyed(window);
    if (window->parent && IsWindow(window->parent)) {
        std::lock_guard lock(window->parent->mutex);
        std::erase(window->parent->children, window);
        std::erase(window->parent->popups, window);
    }
    {
        std::lock_guard lock(g_liveMutex);
        g_live.erase(window);
    }
    // A failed exchange overwrites `expected`, hence the copy. The focus is cleared only if this
    // window still has it.
    HWND expected = window;
    g_focus.compare_exchange_strong(expected, nullptr);
    // Unlinking lets a control object that outlives its window be given a new one, as
    // CreateControl refuses an object whose handle is still set.
    window->wnd->m_hWnd = nullptr;
    if (window->ownsWnd)
        delete window->wnd;
    delete window;
    return TRUE;
}
