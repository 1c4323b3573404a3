/*
 * Menus are heap-allocated item lists behind an HMENU, and a CMenu deletes the one it holds. The
 * free functions share one lookup, which reads an item number as a position or a command depending
 * on the flags. A window's system menu is built on the first request and then kept in the window,
 * so PrepareSystemMenu adjusts the same menu that later calls return.
 */
#include "Menu.h"

#include "FrameworkConstants.h"
#include "WindowManager.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr UINT MENU_STATE_FLAGS = MF_GRAYED | MF_DISABLED;
constexpr UINT NO_SUCH_ITEM = 0xFFFFFFFF;

// The result points into the menu's vector, so use it before anything is appended. A null menu or
// an unmatched item gives nullptr.
HMENU__::Item* FindItem(HMENU menu, UINT item, UINT flags)
{
    if (!menu)
        return nullptr;
    if (flags & MF_BYPOSITION)
        return item < menu->items.size() ? &menu->items[item] : nullptr;
    for (HMENU__::Item& entry : menu->items) {
        // Separators are stored with id 0, so they are skipped here to keep a search for command 0
        // from matching one.
        if (!(entry.flags & MF_SEPARATOR) && entry.id == item)
            return &entry;
    }
    return nullptr;
}

void FillDefaultSystemMenu(CMenu& menu)
{
    menu.CreatePopupMenu();
    for (const framework::SystemMenuItem& item : framework::DEFAULT_SYSTEM_MENU)
        menu.AppendMenu(item.flags, item.command, item.text);
}

}  // namespace

CMenu::~CMenu() { DestroyMenu(); }

BOOL CMenu::CreatePopupMenu()
{
    DestroyMenu();
    m_hMenu = new HMENU__;
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    // Deleting null does nothing, so this works on an empty or already destroyed menu. Copies of
    // the handle held elsewhere dangle afterwards.
    delete m_hMenu;
    m_hMenu = nullptr;
    return TRUE;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    const HMENU__::Item* entry = FindItem(m_hMenu, item, flags);
    text = entry ? entry->text.c_str() : "";
    return text.GetLength();
}

namespace framework {

void PrepareSystemMenu(HWND window)
{
    const HMENU menu = ::GetSystemMenu(window, FALSE);
    const bool iconic = ::IsIconic(window);
    // A minimized window gets Restore only; an open one gets Move, plus Minimize if it has the
    // minimize box. Without a system menu the handle is null and the calls below change nothing.
    const bool canMinimize = (window->style & WS_MINIMIZEBOX) && !iconic;
    ::EnableMenuItem(menu, SC_RESTORE, MF_BYCOMMAND | (iconic ? MF_ENABLED : MF_GRAYED));
    ::EnableMenuItem(menu, SC_MOVE, MF_BYCOMMAND | (iconic ? MF_GRAYED : MF_ENABLED));
    ::EnableMenuItem(menu, SC_MINIMIZE, MF_BYCOMMAND | (canMinimize ? MF_ENABLED : MF_GRAYED));
}

}  // namespace framework

HMENU GetSystemMenu(HWND window, BOOL revert)
{
    if (!window || !(window->style & WS_SYSMENU))
        return nullptr;
    if (revert) {
        // Reverting frees the menu, which invalidates handles given out earlier; the next call
        // without revert builds a fresh default one.
        window->systemMenu.reset();
        return nullptr;
    }
    if (!window->systemMenu) {
        window->systemMenu = std::make_unique<CMenu>();
        FillDefaultSystemMenu(*window->systemMenu);
    }
    return window->systemMenu->m_hMenu;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCTSTR text)
{
    if (!menu)
        return FALSE;
    const bool separator = (flags & MF_SEPARATOR) != 0;
    menu->items.push_back({flags, separator ? 0 : id, separator || !text ? "" : text});
    return TRUE;
}

int GetMenuItemCount(HMENU menu) { return menu ? static_cast<int>(menu->items.size()) : -1; }

UINT GetMenuItemID(HMENU menu, int position)
{
    if (position < 0)
        return NO_SUCH_ITEM;
    const HMENU__::Item* entry = FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    return entry ? static_cast<UINT>(entry->id) : NO_SUCH_ITEM;
}

int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int bufferSize, UINT flags)
{
    const HMENU__::Item* entry = FindItem(menu, item, flags);
    if (!entry)
        return 0;
    if (!buffer || bufferSize <= 0)
        return static_cast<int>(entry->text.size());
    // One place is kept for the terminator: "Close" with bufferSize 4 is copied as "Clo" and
    // returns 3.
    const std::size_t length = std::min(entry->text.size(), static_cast<std::size_t>(bufferSize - 1));
    std::memcpy(buffer, entry->text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    const HMENU__::Item* entry = FindItem(menu, item, flags);
    return entry ? entry->flags : NO_SUCH_ITEM;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    HMENU__::Item* entry = FindItem(menu, item, flags);
    if (!entry)
        return NO_SUCH_ITEM;
    const UINT previous = entry->flags & MENU_STATE_FLAGS;
    // Only the grayed and disabled bits are replaced. Enabling a grayed item clears both and
    // returns MF_GRAYED, its earlier state.
    entry->flags = (entry->flags & ~MENU_STATE_FLAGS) | (flags & MENU_STATE_FLAGS);
    return previous;
}
