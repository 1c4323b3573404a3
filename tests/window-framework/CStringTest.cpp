/*
 * Checks the string class through what callers see: appending, formatting and loading from the
 * program's string table.
 */
#include "CString.h"

#include "Resources.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>

TEST(CString, BuildsByAppending)
{
    CString text;
    text += "Main update complete.... \n\n";
    text += CString("Firmware updated\n");
    text += 'T';
    const CString joined = text + "urn power off";
    EXPECT_EQ(joined, "Main update complete.... \n\nFirmware updated\nTurn power off");
    // 27 + 17 + 14 characters, each line break counting as one.
    EXPECT_EQ(joined.GetLength(), 58);
    EXPECT_EQ(CString(nullptr), "");
    EXPECT_TRUE(CString().IsEmpty());
}

TEST(CString, FormatsTextOfAnyLength)
{
    const std::string longPart(5000, 'x');
    CString text;
    text.Format("%s:%d", longPart.c_str(), 42);
    EXPECT_EQ(std::string(text), longPart + ":42");
    // Width 5 with zero padding and one decimal turns 2.5 into 002.5.
    text.AppendFormat(" %05.1f", 2.5);
    EXPECT_EQ(std::string(text), longPart + ":42 002.5");
}

TEST(CString, LoadsFromTheStringTable)
{
    // The string table is found only through the module installed here.
    const framework::ScopedResourceModule resources(g_ProgramResources);
    CString text("before");
    EXPECT_TRUE(text.LoadString(IDS_ABOUTBOX));
    EXPECT_EQ(text, "&About OstrelUploadUtil...");
    EXPECT_FALSE(text.LoadString(4242));
    // A failed load empties the text and does not keep the one loaded before.
    EXPECT_TRUE(text.IsEmpty());
}
