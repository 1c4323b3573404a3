// Dialog units to pixels: the main window's template at 96 dpi lands on its pixel table.

#include "HeadlessFixture.h"

#include "DialogUnits.h"
#include "resource.h"

namespace {

// GetWindowRect answers in screen pixels; converting through the parent makes the result
// comparable with the pixel table wherever the window stands on the screen.
RECT ClientRectOf(CWnd* control)
{
    RECT rect;
    control->GetWindowRect(&rect);
    control->GetParent()->ScreenToClient(&rect);
    return rect;
}

}  // namespace

TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero)
{
    // The early rows are dialog units times the base units: 533 * 6 / 4 = 799.5 gives 800, and 265
    // * 13 / 8 = 430.625 gives 431. Halves go away from zero on both sides, so -3 / 2 = -1.5 gives
    // -2. A zero denominator gives -1, and so does a result too large for an int, as 0x40000000 *
    // 4 is.
    const struct {
        int number, numerator, denominator, result;
    } cases[] = {
        {533, 6, 4, 800},  {265, 13, 8, 431}, {187, 6, 4, 281},   {89, 13, 8, 145},  {111, 6, 4, 167},
        {117, 6, 4, 176},  {102, 13, 8, 166}, {-3, 1, 2, -2},     {3, -1, 2, -2},    {7, 1, 3, 2},
        {8, 1, 3, 3},      {5, 0, 7, 0},      {1, 1, 0, -1},      {0x40000000, 4, 1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(::MulDiv(c.number, c.numerator, c.denominator), c.result) << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(DialogBaseUnits, AreThoseOfTheTemplateFont)
{
    framework::DialogTemplate dialog{};
    dialog.style = DS_SETFONT;
    dialog.font = {"MS Sans Serif", 8, 0, FALSE, DEFAULT_CHARSET};
    EXPECT_EQ(framework::DialogBaseUnits(dialog).cx, 6);
    EXPECT_EQ(framework::DialogBaseUnits(dialog).cy, 13);
    dialog.font.pointSize = 10;
    EXPECT_EQ(framework::DialogBaseUnits(dialog).cx, 8) << "an unknown font gets the system font's";
    dialog.font.pointSize = 8;
    // The font fields stay filled in, so this shows that the style flag alone decides whether they
    // are used.
    dialog.style = 0;
    EXPECT_EQ(framework::DialogBaseUnits(dialog).cy, 16) << "without DS_SETFONT the font is the system's";
}

class MainWindowGeometryTest : public HeadlessFixture {};

TEST_F(MainWindowGeometryTest, LandsOnThePixelTable)
{
    ScriptedDialog dialog(IDD_UPLOAD_DIALOG);
    dialog.script = [](ScriptedDialog& d) {
        RECT client;
        d.GetClientRect(&client);
        EXPECT_EQ(client.right, 800);
        EXPECT_EQ(client.bottom, 431);
        // The size of the client area in dialog units, 533 by 265, has to map to the same pixels
        // as the window itself got.
        RECT mapped = {0, 0, 533, 265};
        d.MapDialogRect(&mapped);
        EXPECT_EQ(mapped.right, client.right);
        EXPECT_EQ(mapped.bottom, client.bottom);

        const RECT picture = ClientRectOf(d.GetDlgItem(IDC_PANEL_PICTURE));
        EXPECT_EQ(picture.left, 0);
        EXPECT_EQ(picture.top, 0);
        EXPECT_EQ(picture.right, 800);
        EXPECT_EQ(picture.bottom, 429);

        // The four images share one place, so showing one and hiding the others swaps the picture
        // without moving anything.
        for (const int id : {IDC_LCD_IDLE, IDC_LCD_SENDING, IDC_LCD_BURNING, IDC_LCD_DONE}) {
            const RECT image = ClientRectOf(d.GetDlgItem(id));
            EXPECT_EQ(image.left, 281) << id;
            EXPECT_EQ(image.top, 145) << id;
            EXPECT_EQ(image.right - image.left, 123) << id;
            EXPECT_EQ(image.bottom - image.top, 24) << id;
        }

        const int ledIds[] = {IDC_LED_0,  IDC_LED_1,  IDC_LED_2,  IDC_LED_3,  IDC_LED_4,  IDC_LED_5,  IDC_LED_6,
                              IDC_LED_7,  IDC_LED_8,  IDC_LED_9,  IDC_LED_10, IDC_LED_11, IDC_LED_12, IDC_LED_13,
                              IDC_LED_14, IDC_LED_15, IDC_LED_16, IDC_LED_17, IDC_LED_18, IDC_LED_19};
        // The first two LEDs stand at the same x. After that the steps alternate between 4 and 5
        // pixels, as a spacing of 3 units is 4.5 pixels: 114 units give 171, and 117 units give
        // 175.5, rounded to 176.
        const int ledX[] = {167, 167, 171, 176, 180, 185, 189, 194, 198, 203, 207, 212, 216, 221, 225, 230, 234, 239, 243, 248};
        for (int position = 0; position < 20; ++position) {
            const RECT led = ClientRectOf(d.GetDlgItem(ledIds[position]));
            EXPECT_EQ(led.left, ledX[position]) << "LED " << position;
            EXPECT_EQ(led.top, 166) << "LED " << position;
            EXPECT_EQ(led.right - led.left, 4) << "LED " << position;
            EXPECT_EQ(led.bottom - led.top, 4) << "LED " << position;
        }
        d.EndDialog(IDOK);
    };
    // IDOK comes only from the last line of the script, so a dialog that could not be created
    // fails here and does not pass with its checks skipped.
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(MainWindowGeometryTest, TemplateStylesAndHelpIdAreKept)
{
    const framework::DialogTemplate* dialog = framework::FindDialogTemplate(IDD_UPLOAD_DIALOG);
    ASSERT_NE(dialog, nullptr);
    // The 20 LEDs, the 4 status images and the picture. An assertion, because items[24] is read
    // below.
    ASSERT_EQ(dialog->items.size(), 25u);
    for (const framework::DialogItemTemplate& item : dialog->items) {
        EXPECT_EQ(item.style, WS_CHILD | WS_VISIBLE | SS_BITMAP) << item.id;
        // The picture is the one item with a help id; the others must have 0.
        EXPECT_EQ(item.helpId, item.id == IDC_PANEL_PICTURE ? 0x80660405u : 0u) << item.id;
    }
    EXPECT_EQ(dialog->items[0].id, IDC_LED_0);
    EXPECT_EQ(dialog->items[1].id, IDC_PANEL_PICTURE);
    EXPECT_EQ(dialog->items[24].id, IDC_LCD_IDLE);
}
