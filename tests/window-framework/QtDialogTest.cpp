// A bare dialog over the main window's template on screen: an image shown paints over the
// picture it overlaps, and one hidden shows what lies beneath it.

#include "QtFixture.h"

#include "resource.h"

#include <QTest>
#include <QWindow>

using framework::qt::WidgetOf;

namespace {

constexpr RECT LED_0 = {167, 166, 171, 170};
constexpr RECT LED_2 = {171, 166, 175, 170};
constexpr RECT STATUS_IMAGE = {281, 145, 404, 169};

}  // namespace

class QtDialogTest : public QtFixture {};

TEST_F(QtDialogTest, ImageShownPaintsOverThePictureItOverlaps)
{
    ScriptedDialog dialog(IDD_UPLOAD_DIALOG);
    dialog.script = [](ScriptedDialog& d) {
        QWindow* w = Shown(d);
        for (const int id : {IDC_LCD_SENDING, IDC_LCD_BURNING, IDC_LCD_DONE})
            d.GetDlgItem(id)->ShowWindow(SW_HIDE);
        d.GetDlgItem(IDC_LCD_IDLE)->ShowWindow(SW_SHOW);
        // Made before the picture, which hides it: shown, it paints over the picture.
        d.GetDlgItem(IDC_LED_0)->ShowWindow(SW_HIDE);
        d.GetDlgItem(IDC_LED_1)->ShowWindow(SW_HIDE);
        d.GetDlgItem(IDC_LED_0)->ShowWindow(SW_SHOW);
        EXPECT_TRUE(WaitUntil([&d] { return Shows(d, STATUS_IMAGE, IDB_LCD_IDLE) && Shows(d, LED_0, IDB_LED); }));
        WidgetOf(d)->repaint();
        EXPECT_TRUE(Shows(d, LED_0, IDB_LED)) << "and stays over it when the whole window is painted again";
        d.GetDlgItem(IDC_LCD_IDLE)->ShowWindow(SW_HIDE);
        d.GetDlgItem(IDC_LCD_DONE)->ShowWindow(SW_SHOW);
        EXPECT_TRUE(WaitUntil([&d] { return Shows(d, STATUS_IMAGE, IDB_LCD_DONE); }));
        QTest::keyClick(w, Qt::Key_Escape);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(QtDialogTest, PictureHiddenShowsWhatLiesBeneathIt)
{
    ScriptedDialog dialog(IDD_UPLOAD_DIALOG);
    dialog.script = [](ScriptedDialog& d) {
        QWindow* w = Shown(d);
        const QImage beneath = BitmapImage(IDB_PANEL).copy(RectOf(LED_2));
        const auto showsBeneath = [&d, &beneath] { return ScreenOf(WidgetOf(d)).copy(RectOf(LED_2)) == beneath; };
        CWnd* led = d.GetDlgItem(IDC_LED_2);
        for (int pass = 0; pass < 2; ++pass) {
            led->ShowWindow(SW_SHOW);
            EXPECT_TRUE(WaitUntil([&d] { return Shows(d, LED_2, IDB_LED); })) << "pass " << pass;
            led->ShowWindow(SW_HIDE);
            EXPECT_TRUE(WaitUntil(showsBeneath)) << "pass " << pass;
        }
        WidgetOf(d)->repaint();
        EXPECT_TRUE(showsBeneath()) << "and stays hidden when the whole window is painted again";
        QTest::keyClick(w, Qt::Key_Escape);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}
