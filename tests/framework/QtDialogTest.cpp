// The panel dialog on screen, driven with Qt's own input: Enter, Esc and the close box, the
// switches' pressed image and clicks, the three tooltip placements, the system menu as the
// window's context menu with the About box, and centring.

#include "QtFixture.h"

#include "resource.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <string>

using framework::qt::WidgetOf;

namespace {

// Points and rectangles are in the dialog's client pixels. ON_STATUS_IMAGE has to stay inside
// STATUS_IMAGE, and ON_PICTURE clear of both switches, for the tooltip test to mean anything.
constexpr QPoint ON_PICTURE(100, 100);
constexpr QPoint ON_STATUS_IMAGE(300, 150);
// Right and bottom edges are exclusive, so each LED is 4 by 4 pixels and LED_0 ends at x = 171,
// exactly where LED_2 begins.
constexpr RECT LED_0 = {167, 166, 171, 170};
constexpr RECT LED_2 = {171, 166, 175, 170};
constexpr RECT STATUS_IMAGE = {281, 145, 404, 169};

// Halves are cut off: EXIT_RECT spans 656 to 715 and 44 to 100, which gives (685, 72).
QPoint CentreOf(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

}  // namespace

// Holds one application and one panel dialog for each test. A test hands Run a script, which plays
// inside the modal loop and has to end the dialog itself, usually with Esc, or by clicking the
// Exit switch.
class QtDialogTest : public QtFixture {
protected:
    QtDialogTest() { m_app.m_pMainWnd = &m_dialog; }

    INT_PTR Run(std::function<void(TestPanelDialog&, QWindow*)> script)
    {
        m_dialog.script = [script](ScriptedDialog& d) {
            // The cast holds because this script is only ever given to m_dialog, which is a
            // TestPanelDialog.
            auto& panel = static_cast<TestPanelDialog&>(d);
            script(panel, Shown(panel));
        };
        return m_dialog.DoModal();
    }

    // Declared before the dialog, so the application object exists throughout the dialog's
    // construction and destruction.
    CWinApp m_app;
    TestPanelDialog m_dialog;
};

TEST_F(QtDialogTest, EnterDoesNothingEscAndTheCloseBoxCancel)
{
    // Each row ends the dialog in one way and gives DoModal's result and the number of OnOK calls.
    // The panel's OnOK only counts, so Enter leaves the dialog open and that row needs Esc to
    // finish: result IDCANCEL, one call. The Exit switch returns IDOK without passing through
    // OnOK, hence its count of 0.
    const struct {
        const char* name;
        std::function<void(TestPanelDialog&, QWindow*)> action;
        INT_PTR result;
        int okCalls;
    } endings[] = {
        {"Esc", [](TestPanelDialog&, QWindow* w) { QTest::keyClick(w, Qt::Key_Escape); }, IDCANCEL, 0},
        {"Enter, then Esc", [](TestPanelDialog&, QWindow* w) { QTest::keyClick(w, Qt::Key_Return); QTest::keyClick(w, Qt::Key_Escape); }, IDCANCEL, 1},
        {"close box", [](TestPanelDialog& d, QWindow*) { WidgetOf(d)->close(); }, IDCANCEL, 0},
        {"Exit switch", [](TestPanelDialog&, QWindow* w) { QTest::mouseClick(w, Qt::LeftButton, {}, CentreOf(TestPanelDialog::EXIT_RECT)); }, IDOK, 0},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        // A new dialog for each row, so that m_okCalls starts from 0 and no count carries over
        // from the row before.
        TestPanelDialog dialog;
        dialog.script = [&ending](ScriptedDialog& d) {
            auto& panel = static_cast<TestPanelDialog&>(d);
            ending.action(panel, Shown(panel));
        };
        EXPECT_EQ(dialog.DoModal(), ending.result);
        EXPECT_EQ(dialog.m_okCalls, ending.okCalls);
    }
}

TEST_F(QtDialogTest, SwitchShowsItsPressedImageWhileHeldAndClicksOnRelease)
{
    const INT_PTR result = Run([](TestPanelDialog& d, QWindow* w) {
        EXPECT_TRUE(WaitUntil([&d] { return Shows(d, TestPanelDialog::START_RECT, IDB_BOOST_UP); }));
        // Press and release are sent separately, because a single mouseClick would leave no moment
        // in which to see the pressed image.
        QTest::mousePress(w, Qt::LeftButton, {}, CentreOf(TestPanelDialog::START_RECT));
        EXPECT_TRUE(WaitUntil([&d] { return Shows(d, TestPanelDialog::START_RECT, IDB_BOOST_DOWN); })) << "pressed";
        QTest::mouseRelease(w, Qt::LeftButton, {}, CentreOf(TestPanelDialog::START_RECT));
        EXPECT_TRUE(WaitUntil([&d] { return Shows(d, TestPanelDialog::START_RECT, IDB_BOOST_UP); })) << "released";
        EXPECT_EQ(d.m_startClicks, 1);

        d.m_btnStart.SetFocus();
        // A key sent to the window goes to whichever widget has the focus, so Space must wait
        // until the switch really has it.
        EXPECT_TRUE(WaitUntil([&d] { return WidgetOf(d.m_btnStart)->hasFocus(); }));
        QTest::keyClick(w, Qt::Key_Space);
        EXPECT_EQ(d.m_startClicks, 2) << "Space clicks the focused switch";

        // The Exit switch comes last because its release ends the dialog; that is also why no Esc
        // follows and the result is IDOK.
        QTest::mousePress(w, Qt::LeftButton, {}, CentreOf(TestPanelDialog::EXIT_RECT));
        EXPECT_TRUE(WaitUntil([&d] { return Shows(d, TestPanelDialog::EXIT_RECT, IDB_EDIT_DOWN); }));
        QTest::mouseRelease(w, Qt::LeftButton, {}, CentreOf(TestPanelDialog::EXIT_RECT));
    });
    EXPECT_EQ(result, IDOK);
}

TEST_F(QtDialogTest, ImageShownPaintsOverThePictureItOverlaps)
{
    Run([](TestPanelDialog& d, QWindow* w) {
        // The status images share one rectangle, so the others are hidden first to leave the idle
        // image alone in it.
        for (const int id : {IDC_LCD_SENDING, IDC_LCD_BURNING, IDC_LCD_DONE})
            d.GetDlgItem(id)->ShowWindow(SW_HIDE);
        d.GetDlgItem(IDC_LCD_IDLE)->ShowWindow(SW_SHOW);
        // Made before the picture, which hides it: shown, it paints over the picture.
        d.GetDlgItem(IDC_LED_0)->ShowWindow(SW_HIDE);
        d.GetDlgItem(IDC_LED_1)->ShowWindow(SW_HIDE);
        d.GetDlgItem(IDC_LED_0)->ShowWindow(SW_SHOW);
        EXPECT_TRUE(WaitUntil([&d] { return Shows(d, STATUS_IMAGE, IDB_LCD_IDLE) && Shows(d, LED_0, IDB_LED); }));
        WidgetOf(d)->repaint();
        // Checked without waiting, since repaint() paints before it returns.
        EXPECT_TRUE(Shows(d, LED_0, IDB_LED)) << "and stays over it when the whole window is painted again";
        d.GetDlgItem(IDC_LCD_IDLE)->ShowWindow(SW_HIDE);
        d.GetDlgItem(IDC_LCD_DONE)->ShowWindow(SW_SHOW);
        EXPECT_TRUE(WaitUntil([&d] { return Shows(d, STATUS_IMAGE, IDB_LCD_DONE); }));
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

TEST_F(QtDialogTest, PictureHiddenShowsWhatLiesBeneathIt)
{
    Run([](TestPanelDialog& d, QWindow* w) {
        // The expected pixels are cut from the panel bitmap at the LED's own client coordinates,
        // which relies on the panel being drawn unscaled from the client origin.
        const QImage beneath = BitmapImage(IDB_PANEL).copy(RectOf(LED_2));
        const auto showsBeneath = [&d, &beneath] { return ScreenOf(WidgetOf(d)).copy(RectOf(LED_2)) == beneath; };
        CWnd* led = d.GetDlgItem(IDC_LED_2);
        // The second pass starts from the state the first one's hiding left behind, so showing and
        // hiding are both proved repeatable.
        for (int pass = 0; pass < 2; ++pass) {
            led->ShowWindow(SW_SHOW);
            EXPECT_TRUE(WaitUntil([&d] { return Shows(d, LED_2, IDB_LED); })) << "pass " << pass;
            led->ShowWindow(SW_HIDE);
            EXPECT_TRUE(WaitUntil(showsBeneath)) << "pass " << pass;
        }
        WidgetOf(d)->repaint();
        EXPECT_TRUE(showsBeneath()) << "and stays hidden when the whole window is painted again";
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

TEST_F(QtDialogTest, TooltipsShowTheToolUnderThePointer)
{
    Run([](TestPanelDialog&, QWindow* w) {
        // Neighbouring rows expect different texts, so a tip left over from the previous point
        // cannot pass for the next one. The status image has no tip of its own and is expected to
        // give the panel's.
        const ToolTipPlacement placements[] = {
            {CentreOf(TestPanelDialog::EXIT_RECT), TestPanelDialog::EXIT_TIP},
            {ON_PICTURE, TestPanelDialog::PANEL_TIP},
            {CentreOf(TestPanelDialog::START_RECT), TestPanelDialog::START_TIP},
            {ON_STATUS_IMAGE, TestPanelDialog::PANEL_TIP},
        };
        ExpectToolTips(w, placements);
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

TEST_F(QtDialogTest, SystemMenuIsTheContextMenuAndOpensTheAboutBoxOverTheWindow)
{
    // Copied out by the scripts, because the checks after Run need them once both dialogs have
    // closed.
    QRect aboutFrame;
    QString aboutTitle;
    // Set before Run, since the About box opens from within the main script and needs its own
    // script to close it.
    m_dialog.aboutScript = [&](ScriptedDialog& about) {
        QWindow* window = Shown(about);
        aboutFrame = WidgetOf(about)->geometry();
        aboutTitle = WidgetOf(about)->windowTitle();
        EXPECT_EQ(QApplication::activeModalWidget(), WidgetOf(about));
        QTest::keyClick(window, Qt::Key_Escape);
    };
    QRect mainFrame;
    Run([&mainFrame](TestPanelDialog& d, QWindow* w) {
        mainFrame = WidgetOf(d)->geometry();
        QTest::mouseClick(w, Qt::RightButton, {}, ON_PICTURE);
        QMenu* menu = nullptr;
        // The wait stores the popup it finds in menu, so the pointer is set by the time the wait
        // succeeds.
        ASSERT_TRUE(WaitUntil([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
        // A "-" stands for a separator. The order matters below: the first entry is taken as
        // Restore and the last as About.
        const std::vector<std::string> expected = {"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "-",
                                                   "&Close\tAlt+F4", "-", "&About OstrelUploadUtil..."};
        EXPECT_EQ(TextsOf(*menu), expected);
        EXPECT_FALSE(menu->actions().at(0)->isEnabled()) << "Restore, while not minimised";
        menu->actions().back()->trigger();
        // trigger() runs the action without dismissing the popup as a click would, so the menu is
        // closed by hand.
        menu->close();
        // m_aboutResult starts at 0, so IDCANCEL can only come from the About box having ended
        // through its Esc.
        EXPECT_TRUE(WaitUntil([&d] { return d.m_aboutResult == IDCANCEL; })) << "the About box ran and closed";

        QTest::keyClick(w, Qt::Key_F10, Qt::ShiftModifier);
        ASSERT_TRUE(WaitUntil([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }))
            << "Shift+F10 opens it too";
        menu->close();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(aboutTitle, "About OstrelUploadUtil");
    // The tolerance is the sum of both offsets: one pixel off in each direction still passes, two
    // in one and one in the other do not.
    EXPECT_LE((aboutFrame.center() - mainFrame.center()).manhattanLength(), 2) << "centred over its owner";
}

TEST_F(QtDialogTest, TemplateAtTheOriginIsCentredOnTheScreenWithItsTitleAndIcon)
{
    QRect frame;
    QString title;
    Run([&](TestPanelDialog& d, QWindow* w) {
        // geometry() leaves out the window frame, so the size checked below is that of the client
        // area.
        frame = WidgetOf(d)->geometry();
        title = w->title();
        EXPECT_FALSE(w->icon().isNull()) << "the icon set with WM_SETICON";
        QTest::keyClick(w, Qt::Key_Escape);
    });
    // The available area leaves out space reserved by the desktop, such as a taskbar, so centring
    // is measured against what remains.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(frame.size(), QSize(800, 431));
    EXPECT_LE((frame.center() - screen.center()).manhattanLength(), 2);
    EXPECT_EQ(title, "Pelmark Update - Software Version 1.05");
}
