#pragma once
// The tables the program's resource module is made of, each defined in its own file.

#include "Resources.h"

#include <span>

extern const framework::DialogTemplate UPLOAD_DIALOG_TEMPLATE;
extern const framework::DialogTemplate ABOUT_DIALOG_TEMPLATE;
extern const std::span<const framework::StringResource> STRING_TABLE;
extern const std::span<const framework::BitmapResource> BITMAP_TABLE;  // generated
extern const std::span<const framework::IconResource> ICON_TABLE;      // generated
extern const framework::VersionInfo VERSION_BLOCK;
