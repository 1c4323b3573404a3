// IDD_UPLOAD_DIALOG: the main window, a picture of the device's front panel with the status images
// and the running light's dots over it. The switches and progress bar are made at run time.

#include "ResourceTables.h"
#include "resource.h"

#include "WindowConstants.h"

namespace {

using framework::ControlClass;

// SS_BITMAP makes a static control show a picture, so the entries using this style have no text
// and name a bitmap instead.
constexpr DWORD BITMAP_STATIC = WS_CHILD | WS_VISIBLE | SS_BITMAP;

// The dots form one row at y 102, each 3 wide and touching the next: from IDC_LED_1 on, dot n
// stands at x = 111 + 3 * (n - 1), so IDC_LED_19 is at 111 + 54 = 165. IDC_LED_0 shares the place
// of IDC_LED_1. The four status images also share one rectangle and all start visible, so showing
// a single status means hiding the other three at run time. Moving the row or the status area
// means changing every entry in it, as well as the picture beneath.
constexpr framework::DialogItemTemplate UPLOAD_ITEMS[] = {
    {IDC_LED_0, ControlClass::Static, BITMAP_STATIC, 0, 111, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_PANEL_PICTURE, ControlClass::Static, BITMAP_STATIC, 0, 0, 0, 535, 282, nullptr, IDB_PANEL, HIDC_PANEL_PICTURE},
    {IDC_LED_1, ControlClass::Static, BITMAP_STATIC, 0, 111, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_2, ControlClass::Static, BITMAP_STATIC, 0, 114, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_3, ControlClass::Static, BITMAP_STATIC, 0, 117, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_4, ControlClass::Static, BITMAP_STATIC, 0, 120, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_5, ControlClass::Static, BITMAP_STATIC, 0, 123, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_6, ControlClass::Static, BITMAP_STATIC, 0, 126, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_7, ControlClass::Static, BITMAP_STATIC, 0, 129, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_8, ControlClass::Static, BITMAP_STATIC, 0, 132, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_9, ControlClass::Static, BITMAP_STATIC, 0, 135, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_10, ControlClass::Static, BITMAP_STATIC, 0, 138, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_11, ControlClass::Static, BITMAP_STATIC, 0, 141, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_12, ControlClass::Static, BITMAP_STATIC, 0, 144, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_13, ControlClass::Static, BITMAP_STATIC, 0, 147, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_14, ControlClass::Static, BITMAP_STATIC, 0, 150, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_15, ControlClass::Static, BITMAP_STATIC, 0, 153, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_16, ControlClass::Static, BITMAP_STATIC, 0, 156, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_17, ControlClass::Static, BITMAP_STATIC, 0, 159, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_18, ControlClass::Static, BITMAP_STATIC, 0, 162, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LED_19, ControlClass::Static, BITMAP_STATIC, 0, 165, 102, 3, 2, nullptr, IDB_LED, 0},
    {IDC_LCD_SENDING, ControlClass::Static, BITMAP_STATIC, 0, 187, 89, 82, 15, nullptr, IDB_LCD_SENDING, 0},
    {IDC_LCD_BURNING, ControlClass::Static, BITMAP_STATIC, 0, 187, 89, 82, 15, nullptr, IDB_LCD_BURNING, 0},
    {IDC_LCD_DONE, ControlClass::Static, BITMAP_STATIC, 0, 187, 89, 82, 15, nullptr, IDB_LCD_DONE, 0},
    {IDC_LCD_IDLE, ControlClass::Static, BITMAP_STATIC, 0, 187, 89, 82, 15, nullptr, IDB_LCD_IDLE, 0},
};

}  // namespace

// The style has no sizing border, so the user cannot stretch the window and the overlays keep
// their places on the picture. That picture, 535 by 282 from the corner, covers the whole 533 by
// 265 area. WS_CLIPCHILDREN keeps the dialog's own painting off its controls, and WS_EX_APPWINDOW
// gives the window a taskbar button. The extended form is the one that can carry a help id for
// each control, which the picture's entry uses.
const framework::DialogTemplate UPLOAD_DIALOG_TEMPLATE = {
    .id = IDD_UPLOAD_DIALOG,
    .extended = TRUE,
    .style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN | WS_VISIBLE | DS_SETFOREGROUND | DS_SETFONT,
    .exStyle = WS_EX_APPWINDOW | WS_EX_CONTEXTHELP,
    .x = 0,
    .y = 0,
    .cx = 533,
    .cy = 265,
    .caption = "OstrelUploadUtil",
    .font = {"MS Sans Serif", 8, 0, FALSE, DEFAULT_CHARSET},
    .helpId = 0,
    .items = UPLOAD_ITEMS,
};
