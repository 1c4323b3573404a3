// The Windows programs' real resources, compiled from the resource script, hold what the C++
// tables hold: the two must never drift apart.

#include "ModuleResources.h"
#include "ResourceTables.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>

// Reads each resource back through module_resources and compares it with the matching entry of the
// C++ tables. The tables drive the loops, so a table entry without its resource fails, while a
// resource that no table names is not looked for.
TEST(WindowsResources, EveryStringLoadsAsTheTableHasIt)
{
    // With an empty table the loop would pass without comparing anything.
    ASSERT_FALSE(STRING_TABLE.empty());
    for (const framework::StringResource& entry : STRING_TABLE)
        EXPECT_EQ(module_resources::String(entry.id), std::string(entry.text)) << entry.id;
}

TEST(WindowsResources, EveryBitmapAndItsLargerDrawingHaveTheTablesPixelSizeAndTheIconIsThere)
{
    ASSERT_FALSE(BITMAP_TABLE.empty());
    for (const framework::BitmapResource& entry : BITMAP_TABLE) {
        const auto size = module_resources::Bitmap(entry.id);
        // ASSERT and not EXPECT, because the size is dereferenced next; a missing bitmap ends the
        // test here.
        ASSERT_TRUE(size) << entry.id;
        EXPECT_EQ(size->width, entry.width) << entry.id;
        EXPECT_EQ(size->height, entry.height) << entry.id;
        const auto largeSize = module_resources::Bitmap(entry.largeId);
        ASSERT_TRUE(largeSize) << entry.largeId;
        // The larger drawing is exactly double in both directions: an entry of 100 by 40 needs one
        // of 200 by 80.
        EXPECT_EQ(largeSize->width, 2 * entry.width) << entry.largeId;
        EXPECT_EQ(largeSize->height, 2 * entry.height) << entry.largeId;
    }
    for (const framework::IconResource& entry : ICON_TABLE)
        EXPECT_TRUE(module_resources::HasIconGroup(entry.id)) << entry.id;
    EXPECT_TRUE(module_resources::HasIconGroup(IDR_MAINFRAME));
}

TEST(WindowsResources, VersionBlockIsTheTables)
{
    const auto fixed = module_resources::Version();
    ASSERT_TRUE(fixed);
    // A version has four parts, and each is compared by itself so a failure shows which one
    // differs.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fixed->file[i], VERSION_BLOCK.fileVersion[i]);
        EXPECT_EQ(fixed->product[i], VERSION_BLOCK.productVersion[i]);
    }
    EXPECT_EQ(fixed->os, VERSION_BLOCK.fileOS);
    EXPECT_EQ(fixed->type, VERSION_BLOCK.fileType);
    const auto translation = module_resources::FirstTranslation();
    ASSERT_TRUE(translation);
    EXPECT_EQ(translation->language, VERSION_BLOCK.language);
    EXPECT_EQ(translation->codePage, VERSION_BLOCK.codePage);
    for (const framework::VersionString& entry : VERSION_BLOCK.strings)
        EXPECT_EQ(module_resources::VersionString(entry.name), std::string(entry.value)) << entry.name;
}
