// The program's resources by id, and how modules stack.

#include "Resources.h"
#include "WindowConstants.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

class ProgramResourcesTest : public ::testing::Test {
protected:
    framework::ScopedResourceModule m_resources{g_ProgramResources};
};

TEST_F(ProgramResourcesTest, EveryBitmapHasItsPixelSize)
{
    const struct {
        UINT id;
        LONG width;
        LONG height;
    } bitmaps[] = {
        {IDB_PANEL, 800, 429},       {IDB_BOOST_UP, 55, 55},       {IDB_BOOST_DOWN, 55, 55},   {IDB_EDIT_DOWN, 59, 56},
        {IDB_EDIT_UP, 59, 56},       {IDB_LED, 4, 4},              {IDB_LCD_SENDING, 123, 24}, {IDB_LCD_BURNING, 123, 24},
        {IDB_LCD_DONE, 123, 24},     {IDB_LCD_IDLE, 123, 24},
    };
    for (const auto& expected : bitmaps) {
        const framework::BitmapResource* bitmap = framework::FindBitmap(expected.id);
        ASSERT_NE(bitmap, nullptr) << expected.id;
        EXPECT_EQ(bitmap->width, expected.width) << expected.id;
        EXPECT_EQ(bitmap->height, expected.height) << expected.id;
    }
    ASSERT_NE(framework::FindIcon(IDR_MAINFRAME), nullptr);
    EXPECT_EQ(framework::FindBitmap(IDR_MAINFRAME), nullptr);
}

TEST_F(ProgramResourcesTest, VersionBlock)
{
    const framework::VersionInfo* version = framework::FindVersionInfo();
    ASSERT_NE(version, nullptr);
    constexpr WORD VERSION[] = {1, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(version->fileVersion[i], VERSION[i]);
        EXPECT_EQ(version->productVersion[i], version->fileVersion[i]);
    }
    EXPECT_EQ(version->fileType, VFT_APP);
    EXPECT_EQ(version->fileOS, VOS__WINDOWS32);
    EXPECT_EQ(version->language, 0x0409);
    EXPECT_EQ(version->codePage, 0x04B0);
    std::map<std::string, std::string> strings;
    for (const framework::VersionString& entry : version->strings)
        strings[entry.name] = entry.value;
    const std::map<std::string, std::string> expected = {
        {"CompanyName", ""},
        {"FileDescription", "OstrelUploadUtil MFC Application"},
        {"FileVersion", "1, 0, 0, 1"},
        {"InternalName", "OstrelUploadUtil"},
        {"LegalTrademarks", ""},
        {"OriginalFilename", "OstrelUploadUtil.EXE"},
        {"ProductName", "OstrelUploadUtil Application"},
        {"ProductVersion", "1, 0, 0, 1"},
    };
    EXPECT_EQ(strings, expected);
}

TEST_F(ProgramResourcesTest, AboutBoxTemplate)
{
    const framework::DialogTemplate* about = framework::FindDialogTemplate(IDD_ABOUTBOX);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_STREQ(about->caption, "About OstrelUploadUtil");
    ASSERT_EQ(about->items.size(), 4u);
    EXPECT_EQ(about->items[0].image, UINT{IDR_MAINFRAME});
    EXPECT_STREQ(about->items[1].text, "OstrelUploadUtil Version 1.0");
    EXPECT_EQ(about->items[3].id, IDOK);
    EXPECT_EQ(about->items[3].style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

TEST(ResourceModules, EarlierModulesWinAndRemovedOnesAreGone)
{
    constexpr framework::StringResource first[] = {{7, "first"}};
    constexpr framework::StringResource second[] = {{7, "second"}, {8, "only here"}};
    const framework::ResourceModule a{{}, first, {}, {}, nullptr};
    const framework::ResourceModule b{{}, second, {}, {}, nullptr};
    {
        const framework::ScopedResourceModule useA(a);
        const framework::ScopedResourceModule useB(b);
        EXPECT_STREQ(framework::FindString(7), "first");
        EXPECT_STREQ(framework::FindString(8), "only here");
    }
    EXPECT_EQ(framework::FindString(7), nullptr);
}
