// IDD_ABOUTBOX: the icon, the version line, one more line and an OK button. The lines are wider
// than the template's own font needs: the longer takes 121 dialog units in DejaVu Sans, which
// stands in for it on Linux. They stop short of the button.

#include "ResourceTables.h"
#include "resource.h"

#include "WindowConstants.h"

namespace {

using framework::ControlClass;

constexpr framework::DialogItemTemplate ABOUT_ITEMS[] = {
    {IDC_STATIC, ControlClass::Static, WS_CHILD | WS_VISIBLE | SS_ICON, 0, 11, 17, 20, 20, nullptr, IDR_MAINFRAME, 0},
    {IDC_STATIC, ControlClass::Static, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX, 0, 40, 10, 130, 8,
     "OstrelUploadUtil Version 1.0", 0, 0},
    {IDC_STATIC, ControlClass::Static, WS_CHILD | WS_VISIBLE | WS_GROUP, 0, 40, 25, 130, 8,
     "Firmware update for the Pelmark", 0, 0},
    {IDOK, ControlClass::Button, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 178, 7, 50, 14, "OK", 0, 0},
};

}  // namespace

// DS_SETFONT is what brings the font entry into use. Designated initializers must stay in the
// order the structure declares them.
const framework::DialogTemplate ABOUT_DIALOG_TEMPLATE = {
    .id = IDD_ABOUTBOX,
    .extended = FALSE,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    .exStyle = 0,
    .x = 0,
    .y = 0,
    .cx = 235,
    .cy = 55,
    .caption = "About OstrelUploadUtil",
    .font = {"MS Sans Serif", 8, 0, FALSE, DEFAULT_CHARSET},
    .helpId = 0,
    .items = ABOUT_ITEMS,
};
