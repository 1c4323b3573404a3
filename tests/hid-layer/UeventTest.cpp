/*
 * Checks how a device's uevent text is read: ParseHidId takes bus, vendor and product from the
 * HID_ID line, and UeventValue looks up a single key. Both give nothing rather than guess when a
 * key is absent or occurs twice, since a device's own name can bring extra lines into the text.
 */
#include "Uevent.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct UeventCase {
    const char* name;
    const char* uevent;
    // Nothing here means the text must be refused as a whole; no part of an identity may come
    // back.
    std::optional<win32::HidId> expected;
    friend void PrintTo(const UeventCase& c, std::ostream* os) { *os << c.name; }
};

class ParseHidId : public ::testing::TestWithParam<UeventCase> {};

TEST_P(ParseHidId, ReadsTheIdentityOrRefuses)
{
    const auto id = win32::ParseHidId(GetParam().uevent);
    const auto& expected = GetParam().expected;
    ASSERT_EQ(id.has_value(), expected.has_value());
    if (!expected)
        return;
    EXPECT_EQ(id->bus, expected->bus);
    EXPECT_EQ(id->vendor, expected->vendor);
    EXPECT_EQ(id->product, expected->product);
}

// Short fields and either case of hex are accepted, so 3:1220:4 equals 0003:00001220:00000004.
// Vendor 0x11220 needs more than 16 bits and is refused, not cut to 0x1220. Nine digits are
// refused although the value itself would fit.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseHidId,
    ::testing::Values(
        UeventCase{"UsbDevice",
                   "DRIVER=hid-generic\nHID_ID=0003:00001220:00000004\nHID_NAME=Pelmark\nHID_PHYS=usb-0000:00:14.0-1/input0\n"
                   "HID_UNIQ=\nMODALIAS=hid:b0003g0001v00001220p00000004\n",
                   win32::HidId{0x0003, 0x1220, 0x0004}},
        UeventCase{"LowerCaseHexLastLine", "HID_NAME=x\nHID_ID=0005:0000046d:0000b33c", win32::HidId{0x0005, 0x046D, 0xB33C}},
        UeventCase{"ShortFields", "HID_ID=3:1220:4\n", win32::HidId{0x0003, 0x1220, 0x0004}},
        UeventCase{"NoHidId", "DRIVER=hid-generic\nHID_NAME=x\n", std::nullopt},
        UeventCase{"Empty", "", std::nullopt},
        UeventCase{"KeyNotAtLineStart", "XHID_ID=0003:00001220:00000004\n", std::nullopt},
        UeventCase{"VendorAbove16Bits", "HID_ID=0003:00011220:00000004\n", std::nullopt},
        UeventCase{"NineDigits", "HID_ID=0003:000001220:00000004\n", std::nullopt},
        UeventCase{"MissingField", "HID_ID=0003:00001220\n", std::nullopt},
        UeventCase{"EmptyField", "HID_ID=0003::00000004\n", std::nullopt},
        UeventCase{"TrailingGarbage", "HID_ID=0003:00001220:00000004x\n", std::nullopt},
        UeventCase{"ExtraField", "HID_ID=0003:00001220:00000004:0001\n", std::nullopt},
        UeventCase{"NotHex", "HID_ID=0003:0000G220:00000004\n", std::nullopt},
        // A name with a newline in it writes a line of its own: a key twice is no identity.
        UeventCase{"TwoHidIds", "HID_ID=0003:00001220:00000004\nHID_NAME=Evil\nHID_ID=0003:00001220:00000004\n",
                   std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(UeventValue, CountsAKeyOnlyWhenItOccursOnce)
{
    // The name Evil carries a newline and brings PHYS and UNIQ lines of its own ahead of the
    // genuine ones. Taking the first match would return the spoofed values.
    constexpr const char* kSpoofed = "HID_ID=0003:00001220:00000004\nHID_NAME=Evil\nHID_PHYS=spoofed-phys\n"
                                     "HID_UNIQ=PM999999\nHID_PHYS=usb-1/input0\nHID_UNIQ=\n";
    // HID_UNIQ is refused although its second value is empty, since an empty value still counts as
    // an occurrence. HID only begins other keys and must not match them.
    const struct {
        const char* key;
        std::optional<std::string_view> expected;
    } cases[] = {
        {"HID_NAME", "Evil"},
        {"HID_PHYS", std::nullopt},
        {"HID_UNIQ", std::nullopt},
        {"HID", std::nullopt},
        {"DRIVER", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(win32::UeventValue(kSpoofed, c.key), c.expected);
    }
}

}  // namespace
