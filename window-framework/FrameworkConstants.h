#pragma once
// The framework's own fixed values, in one place.

#include "WindowConstants.h"

namespace framework {

// Dialog units: a horizontal base unit is four of them, a vertical base unit eight.
inline constexpr int DIALOG_UNITS_PER_BASE_X = 4;
inline constexpr int DIALOG_UNITS_PER_BASE_Y = 8;

// Base units (average character width and height) of the dialog fonts at 96 dpi, in pixels.
// The layout is made in device-independent pixels: at other resolutions the backend scales it.
struct FontBaseUnits {
    LPCTSTR face;
    WORD pointSize;
    int cx;
    int cy;
};
inline constexpr FontBaseUnits KNOWN_DIALOG_FONTS[] = {
    {"MS Sans Serif", 8, 6, 13},
};
// The system font's, for a template whose font is not one of the above.
inline constexpr int SYSTEM_FONT_BASE_X = 8;
inline constexpr int SYSTEM_FONT_BASE_Y = 16;

// The screen a headless window is centred on.
inline constexpr RECT HEADLESS_SCREEN_AREA = {0, 0, 1024, 768};

// The screen resolution the layout is made for, and the icon sizes at it.
inline constexpr int DEFAULT_SCREEN_DPI = 96;
inline constexpr int ICON_SIZE = 32;
inline constexpr int SMALL_ICON_SIZE = 16;

// The GUI thread brings changed windows up to date at most once a frame: a change after a quiet
// spell at once, the next within a frame at 60 Hz (a window's set-up, a click), and a steady stream
// of them (a run's bar and running light) 20 times a second. The bar then moves a pixel or two a
// frame, and the light, which steps faster than any screen shows, still moves on by less than half
// its ring a frame, so it is seen running forward; each frame costs the GUI thread a wake-up and a
// round to the display server, however little it paints.
inline constexpr int FRAME_INTERVAL_MS = 16;
inline constexpr int STEADY_FRAME_INTERVAL_MS = 50;

// How long the pointer must rest on a tool before its tooltip shows (a Windows double-click time).
inline constexpr int TOOLTIP_INITIAL_DELAY_MS = 500;

// A progress bar's range until it is set.
inline constexpr int PROGRESS_DEFAULT_LOWER = 0;
inline constexpr int PROGRESS_DEFAULT_UPPER = 100;

// Result of a dialog that could not be run.
inline constexpr INT_PTR DIALOG_FAILED = -1;

// The system menu every window with WS_SYSMENU starts with. Dialogs made from templates have a
// fixed size, so Size and Maximize are always greyed.
struct SystemMenuItem {
    UINT flags;
    UINT command;
    LPCTSTR text;
};
inline constexpr SystemMenuItem DEFAULT_SYSTEM_MENU[] = {
    {MF_STRING, SC_RESTORE, "&Restore"},
    {MF_STRING, SC_MOVE, "&Move"},
    {MF_STRING | MF_GRAYED, SC_SIZE, "&Size"},
    {MF_STRING, SC_MINIMIZE, "Mi&nimize"},
    {MF_STRING | MF_GRAYED, SC_MAXIMIZE, "Ma&ximize"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, SC_CLOSE, "&Close\tAlt+F4"},
};

// The context-menu position that means "opened from the keyboard".
inline constexpr LPARAM CONTEXT_MENU_FROM_KEYBOARD = -1;

// Where the Qt backend finds the embedded files that resources name.
inline constexpr const char* QT_RESOURCE_PREFIX = ":/resources/";

}  // namespace framework
