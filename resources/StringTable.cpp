/*
 * Pairs string ids with the shared texts and publishes them as one span over a static array.
 */
#include "ResourceTables.h"
#include "ResourceTexts.h"
#include "resource.h"

#include "WindowConstants.h"

namespace {

// Stops the build if the two ids drift apart.
static_assert(APP_TITLE_STRING_ID == AFX_IDS_APP_TITLE);

constexpr framework::StringResource STRINGS[] = {
    {IDS_ABOUTBOX, TEXT_ABOUT_MENU_ITEM},
    {AFX_IDS_APP_TITLE, TEXT_APP_TITLE},
};

}  // namespace

const std::span<const framework::StringResource> STRING_TABLE = STRINGS;
