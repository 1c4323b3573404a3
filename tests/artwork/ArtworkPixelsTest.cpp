// The committed pictures fit the places the window puts them.

#include "ArtFileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

// Compares the pixels of the committed pictures with each other and with the places they cover on
// the panel. Load turns a file name into a BmpFile, and the panel tests share one loaded panel
// through PanelPixels. Positions are panel pixels counted from the top left, so moving a switch,
// the display or an LED in the art means changing the constants here too. Colours are judged by
// thresholds, except where a picture must match the panel exactly.
const std::filesystem::path BITMAPS = std::filesystem::path(OSTREL_RESOURCES_DIR) / "bitmaps";

// An ASSERT macro needs a function returning void, so a bad file is reported with EXPECT and the
// picture is returned anyway, possibly without pixels. At checks no bounds, so a caller has to
// establish the size before indexing.
BmpFile Load(const char* name)
{
    std::string error;
    BmpFile bmp = ReadBmp(ReadFileBytes(BITMAPS / name), error);
    EXPECT_EQ(error, "") << name;
    return bmp;
}

// An upper limit on this value limits all three channels at once, which is how the tests below
// define dark.
int Brightest(const Pixel& p) { return std::max({p.r, p.g, p.b}); }
// The limits on green and blue keep white and light grey out, although their red is above 200 too.
bool IsLitRed(const Pixel& p) { return p.r > 200 && p.g < 110 && p.b < 110; }

// Loads the panel once per test suite instead of once per test, as it has 800 x 429 = 343,200
// pixels.
class PanelPixels : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_panel = new BmpFile(Load("panel.bmp")); }
    static void TearDownTestSuite()
    {
        delete s_panel;
        // SwitchImages derives from this class and uses the same pointer, so each suite must leave
        // it null for the next one's set-up.
        s_panel = nullptr;
    }
    // Valid only between the suite's set-up and tear-down, since it dereferences the shared
    // pointer unchecked.
    static const BmpFile& Panel() { return *s_panel; }

private:
    static inline BmpFile* s_panel = nullptr;
};

// x and y are where the image's top left pixel lies on the panel.
struct SwitchCase {
    const char* unpressed;
    const char* pressed;
    int x;
    int y;
};

void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.unpressed; }

class SwitchImages : public PanelPixels, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchImages, UnpressedIsACopyOfThePanelWhereTheSwitchLies)
{
    const SwitchCase& c = GetParam();
    const BmpFile up = Load(c.unpressed);
    ASSERT_FALSE(up.pixels.empty());
    for (int y = 0; y < up.height; ++y)
        for (int x = 0; x < up.width; ++x)
            ASSERT_EQ(up.At(x, y), Panel().At(c.x + x, c.y + y)) << "at (" << x << ", " << y << ")";
}

TEST_P(SwitchImages, PressedLightsTheRingRedInTheMiddleWithoutASeam)
{
    const SwitchCase& c = GetParam();
    const BmpFile up = Load(c.unpressed);
    const BmpFile down = Load(c.pressed);
    ASSERT_EQ(down.width, up.width);
    ASSERT_EQ(down.height, up.height);

    // A ring 36 across and 3 wide has a mean diameter of 33, so it covers about 3.14 x 33 x 3 =
    // 311 pixels, which clears the limit of 250 below.
    const auto litPixels = [](const BmpFile& bmp) { return std::count_if(bmp.pixels.begin(), bmp.pixels.end(), IsLitRed); };
    EXPECT_EQ(litPixels(up), 0);
    // The ring is about 3 pixels wide and 36 across: several hundred pixels when lit.
    EXPECT_GT(litPixels(down), 250);

    // The unpressed image equals the panel, as the test above requires, so an identical border
    // makes the pressed image join the panel without a visible edge.
    for (int y = 0; y < up.height; ++y)
        for (int x = 0; x < up.width; ++x)
            if (x == 0 || y == 0 || x == up.width - 1 || y == up.height - 1) {
                ASSERT_EQ(down.At(x, y), up.At(x, y)) << "edge pixel (" << x << ", " << y << ")";
            }

    // The lit ring sits in the middle of the image: the button shows the whole switch.
    int left = up.width, right = -1, top = up.height, bottom = -1;
    // The bounds start inside out, so the first lit pixel sets all four and later ones only widen
    // the box.
    for (int y = 0; y < down.height; ++y)
        for (int x = 0; x < down.width; ++x)
            if (IsLitRed(down.At(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // Pixel indices run from 0, so the middle of a 59-pixel width is 29 and that of a 56-pixel
    // height is 27.5; hence the division by 2.0.
    EXPECT_NEAR((left + right) / 2.0, (up.width - 1) / 2.0, 1.5);
    EXPECT_NEAR((top + bottom) / 2.0, (up.height - 1) / 2.0, 1.5);
}

INSTANTIATE_TEST_SUITE_P(LiveSwitches, SwitchImages,
                         ::testing::Values(SwitchCase{"edit_up.bmp", "edit_down.bmp", 656, 44},
                                           SwitchCase{"boost_up.bmp", "boost_down.bmp", 659, 214}));

TEST_F(PanelPixels, DisplayWindowIsBlankWhiteExactlyWhereTheStatusImagesLie)
{
    // Both ends are inclusive: 403 - 281 + 1 = 123 wide and 168 - 145 + 1 = 24 high, the size of
    // the status images.
    constexpr int left = 281, top = 145, right = 403, bottom = 168;
    // The scan goes one pixel past each side, so a white area that is too large fails just as one
    // that is too small does.
    for (int y = top - 1; y <= bottom + 1; ++y)
        for (int x = left - 1; x <= right + 1; ++x) {
            const Pixel& p = Panel().At(x, y);
            if (x >= left && x <= right && y >= top && y <= bottom) {
                ASSERT_EQ(p, (Pixel{255, 255, 255})) << "inside at (" << x << ", " << y << ")";
            } else {
                ASSERT_LT(Brightest(p), 128) << "the frame at (" << x << ", " << y << ") is not dark";
            }
        }
}

constexpr int LED_XS[] = {167, 167, 171, 176, 180, 185, 189, 194, 198, 203,
                          207, 212, 216, 221, 225, 230, 234, 239, 243, 248};
constexpr int LED_Y = 166;

TEST_F(PanelPixels, EveryLedPlaceIsTheSameDarkGroundAsTheLedImage)
{
    const BmpFile led = Load("led.bmp");
    ASSERT_EQ(led.width, 4);
    for (int x0 : LED_XS)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const Pixel& ground = Panel().At(x0 + x, LED_Y + y);
                // Every place is compared with the first, so a single LED image suits them all and
                // the corner check below needs only that place.
                ASSERT_EQ(ground, Panel().At(LED_XS[0] + x, LED_Y + y)) << "LED at x = " << x0;
                ASSERT_LT(Brightest(ground), 40);
            }
    // The dot's corners fade into that ground, so no square shows around a lit dot.
    for (auto [x, y] : {std::pair{0, 0}, {3, 0}, {0, 3}, {3, 3}}) {
        const Pixel& corner = led.At(x, y);
        const Pixel& ground = Panel().At(LED_XS[0] + x, LED_Y + y);
        // The channels are promoted to int before the subtraction, so differences can be negative.
        // The limit is on the sum: 30 off in each channel gives 90 and fails.
        EXPECT_LT(std::abs(corner.r - ground.r) + std::abs(corner.g - ground.g) + std::abs(corner.b - ground.b), 90)
            << "corner (" << x << ", " << y << ")";
    }
}

TEST(LedImage, IsARedDotWithSoftEdges)
{
    const BmpFile led = Load("led.bmp");
    ASSERT_EQ(led.width, 4);
    for (auto [x, y] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}})
        EXPECT_TRUE(IsLitRed(led.At(x, y))) << "centre (" << x << ", " << y << ")";
    // One pixel from each side of the 4 x 4 image, whose red must lie strictly between the
    // corner's and the centre's.
    for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {3, 2}, {2, 3}}) {
        EXPECT_GT(led.At(x, y).r, led.At(0, 0).r) << "edge (" << x << ", " << y << ")";
        EXPECT_LT(led.At(x, y).r, led.At(1, 1).r) << "edge (" << x << ", " << y << ")";
    }
}

// secondLine tells whether the lower character row must hold text or must be free of dark pixels.
struct LcdCase {
    const char* name;
    bool secondLine;
};

void PrintTo(const LcdCase& c, std::ostream* out) { *out << c.name; }

class StatusImage : public ::testing::TestWithParam<LcdCase> {};

// Dark dots on the green backlight, in the character rows of the first line (and the second).
TEST_P(StatusImage, ShowsDarkCharactersOnAGreenBacklight)
{
    const BmpFile lcd = Load(GetParam().name);
    ASSERT_EQ(lcd.width, 123);
    ASSERT_EQ(lcd.height, 24);
    const auto green = std::count_if(lcd.pixels.begin(), lcd.pixels.end(),
                                     [](const Pixel& p) { return p.g > p.r && p.g > p.b + 60; });
    // Of 123 x 24 = 2952 pixels, more than 2214 must be green.
    EXPECT_GT(green, static_cast<long>(lcd.pixels.size() * 3 / 4));

    // Counts dark pixels over the full width, with both row bounds included; rows 3 to 9 are seven
    // rows.
    const auto darkInRows = [&](int top, int bottom) {
        int dark = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < lcd.width; ++x)
                dark += Brightest(lcd.At(x, y)) < 90;
        return dark;
    };
    EXPECT_GT(darkInRows(3, 9), 20);
    if (GetParam().secondLine) {
        EXPECT_GT(darkInRows(13, 19), 20);
    } else {
        EXPECT_EQ(darkInRows(13, 19), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Resources, StatusImage,
                         ::testing::Values(LcdCase{"lcd_sending.bmp", false}, LcdCase{"lcd_burning.bmp", false},
                                           LcdCase{"lcd_done.bmp", false}, LcdCase{"lcd_idle.bmp", true}));

// The larger drawing of each picture is the same picture, drawn anew: its 2 x 2 blocks average to
// about the smaller one's pixels, and most of them are not four copies of one colour, as an
// enlarged picture's would be.
class LargerDrawing : public ::testing::TestWithParam<const char*> {};

TEST_P(LargerDrawing, IsThePictureDrawnAtTwiceTheSizeNotEnlarged)
{
    const std::string name = GetParam();
    const BmpFile small = Load((name + ".bmp").c_str());
    const BmpFile large = Load((name + "@2x.bmp").c_str());
    ASSERT_EQ(large.width, 2 * small.width);
    ASSERT_EQ(large.height, 2 * small.height);

    long difference = 0;
    int uniformBlocks = 0;
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            const Pixel block[] = {large.At(2 * x, 2 * y), large.At(2 * x + 1, 2 * y), large.At(2 * x, 2 * y + 1),
                                   large.At(2 * x + 1, 2 * y + 1)};
            // Flat areas give uniform blocks even in a fresh drawing, so these are counted and
            // limited below, not forbidden.
            uniformBlocks += std::all_of(std::begin(block), std::end(block), [&](const Pixel& p) { return p == block[0]; });
            int green = 0;
            for (const Pixel& p : block)
                green += p.g;
            // Only green is compared, and the average is rounded down: 100, 102, 104 and 109 sum
            // to 415 and give 103.
            difference += std::abs(green / 4 - small.At(x, y).g);
        }
    const long pixels = static_cast<long>(small.width) * small.height;
    // The limit is on the mean over the picture, so a few strongly differing pixels, as along
    // redrawn edges, do not fail it.
    EXPECT_LT(difference / pixels, 12) << "a different picture";
    EXPECT_LT(uniformBlocks, pixels / 2) << "an enlarged picture";
}

// Names come without an extension, because the test appends both endings to each.
INSTANTIATE_TEST_SUITE_P(Resources, LargerDrawing,
                         ::testing::Values("panel", "boost_up", "boost_down", "edit_up", "edit_down", "led", "lcd_sending",
                                           "lcd_burning", "lcd_done", "lcd_idle"));

} // namespace
