#pragma once
// The state record behind every window handle, and the records behind icon, menu and device
// context handles. Backends read them; the framework's users see only the handles.
//
// Fields fixed when the window is made are read freely. The atomics may change on any thread.
// The fields under `mutex` may be read on any thread under the lock. The GUI-only fields belong
// to the window's thread.

#include "Backend.h"
#include "DialogTemplate.h"
#include "WinTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CWnd;
class CMenu;

namespace framework {

enum class WindowKind { Dialog, Static, Button, Progress, ToolTip };

// Button images, in the order CBitmapButton::LoadBitmaps takes them.
enum ButtonImage { BUTTON_IMAGE_UP, BUTTON_IMAGE_DOWN, BUTTON_IMAGE_FOCUS, BUTTON_IMAGE_DISABLED, BUTTON_IMAGE_COUNT };

struct ToolTipTool {
    HWND window;
    std::string text;
};

constexpr std::int64_t PackRange(int lower, int upper)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(lower)) << 32 |
                                     static_cast<std::uint32_t>(upper));
}
constexpr int RangeLower(std::int64_t range) { return static_cast<std::int32_t>(static_cast<std::uint64_t>(range) >> 32); }
constexpr int RangeUpper(std::int64_t range) { return static_cast<std::int32_t>(static_cast<std::uint64_t>(range) & 0xFFFFFFFFu); }

}  // namespace framework

struct HWND__ {
    // Fixed when the window is made.
    framework::WindowKind kind{};
    int id = 0;
    DWORD style = 0;  // as created; visibility and enabling live below
    DWORD exStyle = 0;
    HWND parent = nullptr;  // parent of a child window, owner of a top-level one
    std::uint64_t serial = 0;
    std::thread::id thread;
    UINT image = 0;  // the bitmap of an SS_BITMAP static, the icon of an SS_ICON static
    SIZE baseUnits{0, 0};  // a dialog's: its font's base units, for MapDialogRect
    const framework::DialogTemplate* dialogTemplate = nullptr;  // a dialog's: the template it is made from
    CWnd* wnd = nullptr;  // the object that handles its messages
    bool ownsWnd = false;

    // Changed from any thread.
    std::atomic<bool> visible{false};
    std::atomic<bool> enabled{true};
    std::atomic<bool> minimized{false};
    std::atomic<bool> pressed{false};
    std::atomic<bool> focused{false};
    std::atomic<bool> modal{false};
    std::atomic<bool> keyboardCues{false};  // a top-level window's: its focus is drawn, since a key was used
    std::atomic<int> position{0};
    std::atomic<std::int64_t> range{0};
    std::atomic<HICON> bigIcon{nullptr};
    std::atomic<HICON> smallIcon{nullptr};
    std::atomic<bool> toolTipActive{false};
    std::atomic<UINT> buttonImages[framework::BUTTON_IMAGE_COUNT]{};

    // Under `mutex`.
    mutable std::mutex mutex;
    std::string text;
    std::string accessibleName;         // what a screen reader says for it, where its text does not
    std::string accessibleDescription;  // what it is, for a screen reader
    RECT rect{};   // a child's in its parent's client coordinates; a top-level window's client area on the screen
    RECT frame{};  // how far a top-level window's frame reaches beyond its client area, on each side
    std::vector<HWND> children;  // in the order they were made
    std::vector<HWND> popups;    // tooltips the window owns
    std::vector<framework::ToolTipTool> tools;

    // The window's thread only.
    bool tracking = false;       // a button held down with the mouse
    bool spaceDown = false;      // a button held down with Space
    HWND currentTool = nullptr;  // the tool a tooltip follows
    bool toolSuppressed = false; // a click hid the tooltip until the pointer leaves the tool
    std::unique_ptr<CMenu> systemMenu;

    // The backend's.
    std::atomic<UINT> pendingChanges{0};
    void* peer = nullptr;
};

struct HICON__ {
    UINT resourceId;
};

struct HMENU__ {
    struct Item {
        UINT flags;
        UINT_PTR id;
        std::string text;
    };
    std::vector<Item> items;
};

struct HDC__ {
    HWND window;
    void* paintContext;  // the backend's, during a paint
};

namespace framework {

// The window that has no parent above it: `window` itself unless it is a child.
HWND TopLevelOf(HWND window);
bool IsChildWindow(HWND window);
// True on the thread the window belongs to.
bool OnWindowThread(HWND window);

}  // namespace framework
