// The version block, from the project's version (OstrelVersion.h).

#include "ResourceTables.h"
#include "ResourceTexts.h"

#include "WindowConstants.h"

namespace {

// FileVersion and ProductVersion share VERSION_TEXT, the four version numbers expanded first and
// then quoted as one literal: 1, 2, 3 and 4 would give "1, 2, 3, 4".
constexpr framework::VersionString VERSION_STRINGS[] = {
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

// Takes its numbers from the same macros as the texts above, so the two cannot drift apart.
const framework::VersionInfo VERSION_BLOCK = {
    .fileVersion = {OSTREL_VERSION_MAJOR, OSTREL_VERSION_MINOR, OSTREL_VERSION_PATCH, OSTREL_VERSION_TWEAK},
    .productVersion = {OSTREL_VERSION_MAJOR, OSTREL_VERSION_MINOR, OSTREL_VERSION_PATCH, OSTREL_VERSION_TWEAK},
    .fileOS = VOS__WINDOWS32,
    .fileType = VFT_APP,
    .language = VERSION_LANGUAGE,
    .codePage = VERSION_CODE_PAGE,
    .strings = VERSION_STRINGS,
};
