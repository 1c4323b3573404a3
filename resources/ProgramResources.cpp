// The program's resource module, which the framework's main() adds.

#include "ResourceTables.h"

namespace {

constexpr const framework::DialogTemplate* DIALOGS[] = {&UPLOAD_DIALOG_TEMPLATE, &ABOUT_DIALOG_TEMPLATE};

}  // namespace

const framework::ResourceModule g_ProgramResources = {
    .dialogs = DIALOGS,
    .strings = STRING_TABLE,
    .bitmaps = BITMAP_TABLE,
    .icons = ICON_TABLE,
    .version = &VERSION_BLOCK,
};
