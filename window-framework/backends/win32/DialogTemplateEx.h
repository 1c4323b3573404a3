#pragma once
// A dialog template as Windows reads it (DLGTEMPLATEEX and its DLGITEMTEMPLATEEX items), built in
// memory from the framework's template data, so the templates exist once. The dialog itself is
// left hidden: the framework shows it once it is ready.

#include "DialogTemplate.h"

#include <cstdint>
#include <vector>

namespace framework::win32 {

// Ordinals of the predefined window classes, as a template names them.
inline constexpr WORD BUTTON_CLASS_ORDINAL = 0x0080;
inline constexpr WORD STATIC_CLASS_ORDINAL = 0x0082;

// DWORD-aligned storage, as CreateDialogIndirectParam needs it.
using TemplateBytes = std::vector<std::uint32_t>;

TemplateBytes BuildDialogTemplateEx(const DialogTemplate& dialog);

}  // namespace framework::win32
