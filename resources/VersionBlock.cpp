// The version block. The numbers come from the project's version (VERSION_* from the build).

#include "ResourceTables.h"

#include "WindowConstants.h"

namespace {

constexpr WORD LANGUAGE_US_ENGLISH = 0x0409;
constexpr WORD CODE_PAGE_UNICODE = 0x04B0;

constexpr framework::VersionString STRINGS[] = {
    {"CompanyName", ""},
    {"FileDescription", "OstrelUploadUtil MFC Application"},
    {"FileVersion", VERSION_TEXT},
    {"InternalName", "OstrelUploadUtil"},
    {"LegalTrademarks", ""},
    {"OriginalFilename", "OstrelUploadUtil.EXE"},
    {"ProductName", "OstrelUploadUtil Application"},
    {"ProductVersion", VERSION_TEXT},
};

}  // namespace

const framework::VersionInfo VERSION_BLOCK = {
    .fileVersion = {VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH, VERSION_TWEAK},
    .productVersion = {VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH, VERSION_TWEAK},
    .fileOS = VOS__WINDOWS32,
    .fileType = VFT_APP,
    .language = LANGUAGE_US_ENGLISH,
    .codePage = CODE_PAGE_UNICODE,
    .strings = STRINGS,
};
