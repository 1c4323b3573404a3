#include "ResourceTables.h"
#include "resource.h"

#include "WindowConstants.h"

namespace {

constexpr framework::StringResource STRINGS[] = {
    {IDS_ABOUTBOX, "&About OstrelUploadUtil..."},
    {AFX_IDS_APP_TITLE, "OstrelUploadUtil"},
};

}  // namespace

const std::span<const framework::StringResource> STRING_TABLE = STRINGS;
