// --list and the several-Pelmarks list over a fake hidraw tree whose devices shape their own
// serial numbers and physical paths: what they print is data, never terminal control or a line of
// its own.

#include "InterfaceList.h"

#include "FakeHidrawTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

std::string Printed(void (*print)(std::FILE*, const std::vector<InterfaceEntry>&), const std::vector<InterfaceEntry>& entries)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), std::fclose);
    print(out.get(), entries);
    std::string text;
    std::rewind(out.get());
    for (int c; (c = std::fgetc(out.get())) != EOF;)
        text += static_cast<char>(c);
    return text;
}

void PrintList(std::FILE* out, const std::vector<InterfaceEntry>& entries) { ListInterfaces(out, entries, "", false); }

TEST(InterfaceList, DeviceStringsArePrintedAsDataAndAKeyTwiceIsUnknown)
{
    FakeHidrawTree tree({
        {"hidraw0", "HID_ID=0003:00001220:00000004\nHID_PHYS=\x1b[2J\nHID_UNIQ=\x1b]52;c;aGk=\x07\n", descriptors::kPelmark},
        // A name with newlines in it, written into the file line by line.
        {"hidraw1",
         "HID_ID=0003:00001220:00000004\nHID_NAME=Evil\nHID_PHYS=spoofed-phys\nHID_UNIQ=PM999999\nHID_PHYS=usb-1/input0\n"
         "HID_UNIQ=PM000001\n",
         descriptors::kPelmark},
    });
    const std::vector<InterfaceEntry> entries = SurveyInterfaces(*win32::CurrentHidHost(), true);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].place.serial, "") << "neither value of a key that occurs twice counts";
    EXPECT_EQ(entries[1].place.physical, "");

    for (const auto print : {PrintList, ListPelmarks}) {
        const std::string text = Printed(print, entries);
        EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
        EXPECT_EQ(text.find('\x07'), std::string::npos) << text;
        EXPECT_NE(text.find("serial \\x1b]52;c;aGk=\\x07"), std::string::npos) << text;
        EXPECT_EQ(text.find("PM999999"), std::string::npos) << text;
        EXPECT_NE(text.find("hidraw1  "), std::string::npos) << text;
        EXPECT_NE(text.find("serial ?"), std::string::npos) << text;
    }
    EXPECT_NE(Printed(PrintList, entries).find("phys \\x1b[2J"), std::string::npos);
}

}  // namespace
