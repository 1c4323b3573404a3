// The version block. The numbers come from the project's version (VERSION_* from the build).

#include "ResourceTables.h"
#include "ResourceTexts.h"

#include "WindowConstants.h"

namespace {

// File and product version strings share VERSION_TEXT, so the two cannot differ.
constexpr framework::VersionString STRINGS[] = {
    {"CompanyName", VERSION_COMPANY_NAME},
    {"FileDescription", VERSION_FILE_DESCRIPTION},
    {"FileVersion", VERSION_TEXT},
    {"InternalName", VERSION_INTERNAL_NAME},
    {"LegalTrademarks", VERSION_LEGAL_TRADEMARKS},
    {"OriginalFilename", VERSION_ORIGINAL_FILENAME},
    {"ProductName", VERSION_PRODUCT_NAME},
    {"ProductVersion", VERSION_TEXT},
};

}  // namespace

// File and product numbers take the same four macros, matching the shared text above. These
// designated initialisers must keep the order in which VersionInfo declares its members, or the
// block does not compile.
const framework::VersionInfo VERSION_BLOCK = {
    .fileVersion = {VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH, VERSION_TWEAK},
    .productVersion = {VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH, VERSION_TWEAK},
    .fileOS = VOS__WINDOWS32,
    .fileType = VFT_APP,
    .language = VERSION_LANGUAGE,
    .codePage = VERSION_CODE_PAGE,
    .strings = STRINGS,
};
