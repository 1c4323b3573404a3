#pragma once
// Dialog templates as data: a dialog's frame and its controls, placed in dialog units.

#include "WinTypes.h"

#include <span>

namespace framework {

enum class ControlClass { Static, Button };

struct DialogFont {
    LPCTSTR face;
    WORD pointSize;
    WORD weight;
    BOOL italic;
    BYTE charset;
};

struct DialogItemTemplate {
    int id;
    ControlClass windowClass;
    DWORD style;
    DWORD exStyle;
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
    LPCTSTR text;  // caption of a text static or button; nullptr for images
    UINT image;    // bitmap id of an SS_BITMAP static, icon id of an SS_ICON static; 0 otherwise
    DWORD helpId;
};

struct DialogTemplate {
    UINT id;
    BOOL extended;  // DLGTEMPLATEEX rather than DLGTEMPLATE
    DWORD style;
    DWORD exStyle;
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
    LPCTSTR caption;
    DialogFont font;
    DWORD helpId;
    std::span<const DialogItemTemplate> items;
};

}  // namespace framework
