/*
 * Supplies compile-time numbers and small packing functions to the window calls, the controls and
 * their users; it holds no state and needs no setup. The numbers form families that make sense
 * only in their own field or call, and equal values recur across families. Some are bits to
 * combine with or, while others are whole numbers that share a field with such bits and must be
 * cut out with the family's mask before comparing. The functions near the end carry two 16-bit
 * halves, or a resource number, through one message parameter or pointer and take them out again.
 */
#pragma once
// The window-system constants the framework's users and the framework itself are written with:
// messages, styles, commands, metrics, with the system's own values; the framework's (MFC-level)
// ids follow at the end.

#include "WinTypes.h"

#include <cstdint>

// Messages.
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// Progress bar messages.
inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;

// Tooltip messages (the same numbers as the progress bar's: messages are per control class).
inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
// At 0x0407 this equals PBM_GETRANGE, so code that handles either must check the window's kind
// before the number.
inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;

// Button notifications and messages.
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT BM_CLICK = 0x00F5;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMAXIMIZED = 3;
// The same value as SW_SHOWMAXIMIZED, so one switch cannot have a case for each.
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
// Two bits, one of them WS_BORDER. Test it with `(style & WS_CAPTION) == WS_CAPTION`; a mere
// non-zero test also accepts a window with only a border.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
// Shares its bit with WS_GROUP, as WS_MAXIMIZEBOX does with WS_TABSTOP. The bit concerns grouping
// or tabbing on a control and the caption buttons on a top-level window.
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;

inline constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// Dialog styles.
inline constexpr DWORD DS_ABSALIGN = 0x0001;
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_SETFOREGROUND = 0x0200;
inline constexpr DWORD DS_CENTER = 0x0800;

// Static control styles.
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_ICON = 0x0003;
inline constexpr DWORD SS_BITMAP = 0x000E;
// SS_BITMAP with SS_NOTIFY is 0x010E, which masks to 0x000E. Testing bits instead would mislead:
// SS_BITMAP and SS_ICON have bit 0x0002 in common.
inline constexpr DWORD SS_TYPEMASK = 0x001F;
inline constexpr DWORD SS_NOPREFIX = 0x0080;
inline constexpr DWORD SS_NOTIFY = 0x0100;

// Button styles.
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_OWNERDRAW = 0x000B;
// BS_OWNERDRAW contains the bit of BS_DEFPUSHBUTTON, so compare the masked value whole. BS_RIGHT
// lies outside the mask and combines with any type.
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD BS_RIGHT = 0x0200;

// Progress bar styles.
inline constexpr DWORD PBS_SMOOTH = 0x01;

// Menu item flags.
inline constexpr UINT MF_STRING = 0x0000;
// Zero, like MF_STRING and MF_BYCOMMAND, so it cannot be tested with a bitwise and. An item is
// enabled when neither MF_GRAYED nor MF_DISABLED is set.
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// System commands; the low four bits of a WM_SYSCOMMAND id belong to the system, and
// SYSTEM_COMMAND_MASK keeps the bits that name the command.
inline constexpr UINT SYSTEM_COMMAND_MASK = 0xFFF0;
// An id that arrives as 0xF012 masks to 0xF010 and so means SC_MOVE; comparing it unmasked would
// miss the command.
inline constexpr UINT SC_SIZE = 0xF000;
inline constexpr UINT SC_MOVE = 0xF010;
inline constexpr UINT SC_MINIMIZE = 0xF020;
inline constexpr UINT SC_MAXIMIZE = 0xF030;
inline constexpr UINT SC_CLOSE = 0xF060;
inline constexpr UINT SC_RESTORE = 0xF120;

// System metrics and device capabilities.
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

// WM_SETICON / WM_GETICON.
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

// Virtual keys and mouse-key flags.
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_APPS = 0x5D;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;

// Message box types and answers.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
// MB_YESNO with MB_ICONQUESTION is 0x24: the type mask gives 0x04 and this one 0x20. Compare the
// result whole, since MB_ICONEXCLAMATION is the hand and question bits together.
inline constexpr UINT MB_ICONMASK = 0x000000F0;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Threads.
inline constexpr int THREAD_PRIORITY_NORMAL = 0;

// Fonts.
inline constexpr BYTE DEFAULT_CHARSET = 1;

// Version block.
inline constexpr DWORD VFT_APP = 0x00000001;
inline constexpr DWORD VOS__WINDOWS32 = 0x00000004;

// The packing helpers of the SDK, as functions.
constexpr WORD LOWORD(std::uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
// The halves are widened to DWORD before the shift, because a WORD would be promoted to int and a
// high half of 0x8000 or more would run into the sign bit. MAKELONG(3, 5) is 0x00050003, or
// 327683.
constexpr LONG MAKELONG(WORD low, WORD high) { return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16)); }
// Passes through the signed LONG, so a high half of 0x8000 or more makes the result negative.
// LOWORD and HIWORD still return both halves unchanged.
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return static_cast<LPARAM>(MAKELONG(low, high)); }
// The step through DWORD keeps the upper half of a 64-bit WPARAM zero instead of filling it with
// copies of the sign bit.
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(low, high))); }
constexpr LRESULT MAKELRESULT(WORD low, WORD high) { return static_cast<LRESULT>(MAKELONG(low, high)); }
// The cast to SHORT brings back the sign: a low half of 0xFFF6 is -10, where LOWORD alone would
// give 65526. Coordinates go negative left of or above the origin.
constexpr int GET_X_LPARAM(LPARAM value) { return static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(value))); }
constexpr int GET_Y_LPARAM(LPARAM value) { return static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(value))); }

// A resource named by number rather than by string.
inline LPCTSTR MAKEINTRESOURCE(UINT id) { return reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id))); }
// True for what MAKEINTRESOURCE makes, as it keeps only 16 bits, and also for a null pointer.
// Check this before reading the name as a string, because such a pointer addresses no text.
inline bool IS_INTRESOURCE(LPCTSTR name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }

// Framework (MFC-level) ids.
inline constexpr int IDC_STATIC = -1;
inline constexpr UINT ID_HELP = 0xE146;
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
