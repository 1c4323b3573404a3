// The main window on screen, driven with Qt's own input: its state at start and its place, Enter,
// Esc, the close box and the Exit switch, the switches' pressed images and clicks, the three
// tooltips, and the system menu as the window's context menu with the About box.

#include "QtFixture.h"
#include "RunWorld.h"

#include "RunControl.h"
#include "resource.h"

#include <QAbstractButton>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <string>
#include <vector>

using framework::qt::WidgetOf;

namespace {

constexpr QPoint ON_PICTURE(100, 100);
// How far in from a switch's edge its focus ring may reach.
constexpr int FOCUS_RING_BORDER = 4;
constexpr QPoint ON_STATUS_IMAGE(300, 150);
constexpr RECT STATUS_IMAGE = {281, 145, 404, 169};
constexpr int LED_CONTROLS[] = {IDC_LED_0,  IDC_LED_1,  IDC_LED_2,  IDC_LED_3,  IDC_LED_4,  IDC_LED_5,  IDC_LED_6,
                                IDC_LED_7,  IDC_LED_8,  IDC_LED_9,  IDC_LED_10, IDC_LED_11, IDC_LED_12, IDC_LED_13,
                                IDC_LED_14, IDC_LED_15, IDC_LED_16, IDC_LED_17, IDC_LED_18, IDC_LED_19};

// Integer division rounds down for these positive coordinates: STATUS_IMAGE would give (685 / 2,
// 314 / 2) = (342, 157).
QPoint CentreOf(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// The popup menu once it is open; nullptr if none opens.
QMenu* OpenedMenu()
{
    QMenu* menu = nullptr;
    WaitUntil([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; });
    return menu;
}

// The modal box over `owner` once it is on screen; nullptr if none shows.
QWidget* ShownBoxOver(CWnd& owner)
{
    QWidget* box = nullptr;
    WaitUntil([&box, &owner] {
        box = QApplication::activeModalWidget();
        return box && box != WidgetOf(owner) && box->windowHandle() && box->windowHandle()->isExposed();
    });
    return box;
}

}  // namespace

class QtUploadDlgTest : public QtFixture {
protected:
    QtUploadDlgTest() { m_app.m_pMainWnd = &m_dialog; }

    // Wraps a test's script so that it also receives the native window to send input to. The
    // script runs inside DoModal, so it has to close the dialog itself, as the scripts here do
    // with a last Esc; otherwise this call would not return. The dialog's result is handed back
    // for tests that check how it ended.
    INT_PTR Run(std::function<void(ScriptedUploadDlg&, QWindow*)> script)
    {
        m_dialog.script = [script](ScriptedUploadDlg& d) { script(d, Shown(d.m_hWnd)); };
        return m_dialog.DoModal();
    }

    RunWorld m_world{FLASHING_DEVICE};
    CWinApp m_app;
    ScriptedUploadDlg m_dialog;
};

TEST_F(QtUploadDlgTest, StartsIdleWithAnEmptyBarAndItsTitle)
{
    Run([](ScriptedUploadDlg& d, QWindow* w) {
        // Waits because the picture is painted from the event loop; the first look may come before
        // the first paint.
        EXPECT_TRUE(WaitUntil([&d] { return Shows(d, STATUS_IMAGE, IDB_LCD_IDLE); })) << "the idle image on the display";
        for (const int id : {IDC_LCD_SENDING, IDC_LCD_BURNING, IDC_LCD_DONE})
            EXPECT_FALSE(d.GetDlgItem(id)->IsWindowVisible()) << id;
        for (const int id : LED_CONTROLS)
            EXPECT_FALSE(d.GetDlgItem(id)->IsWindowVisible()) << id;
        CWnd* bar = d.GetDlgItem(IDC_PROGRESS);
        EXPECT_EQ(bar->SendMessage(PBM_GETPOS), 0);
        // With FALSE, PBM_GETRANGE returns the upper limit; TRUE would return the lower one.
        EXPECT_EQ(bar->SendMessage(PBM_GETRANGE, FALSE), 100);
        RECT client;
        RECT barRect;
        d.GetClientRect(&client);
        bar->GetWindowRect(&barRect);
        // GetWindowRect answers in screen coordinates, which depend on where the window was
        // placed, so they are converted before being compared with the client area.
        d.ScreenToClient(&barRect);
        // The client area starts at (0, 0), so client.right is its full width: the bar spans it
        // and sits flush with the bottom edge.
        EXPECT_EQ(RectOf(barRect), QRect(0, client.bottom - PROGRESS_BAR_HEIGHT, client.right, PROGRESS_BAR_HEIGHT));
        EXPECT_EQ(w->title(), UPLOAD_DIALOG_TITLE);
        EXPECT_FALSE(w->icon().isNull());
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

TEST_F(QtUploadDlgTest, EnterDoesNothingEscTheCloseBoxAndTheExitSwitchClose)
{
    const struct {
        const char* name;
        std::function<void(ScriptedUploadDlg&, QWindow*)> action;
        INT_PTR result;
        int okCalls;
    } endings[] = {
        {"Esc", [](ScriptedUploadDlg&, QWindow* w) { QTest::keyClick(w, Qt::Key_Escape); }, IDCANCEL, 0},
        {"Enter, then Esc",
         [](ScriptedUploadDlg& d, QWindow* w) {
             QTest::keyClick(w, Qt::Key_Return);
             EXPECT_TRUE(d.IsWindowVisible()) << "Enter leaves the window up";
             QTest::keyClick(w, Qt::Key_Escape);
         },
         IDCANCEL, 1},
        {"close box", [](ScriptedUploadDlg& d, QWindow*) { WidgetOf(d)->close(); }, IDCANCEL, 0},
        {"Exit switch", [](ScriptedUploadDlg&, QWindow* w) { QTest::mouseClick(w, Qt::LeftButton, {}, CentreOf(EXIT_SWITCH_RECT)); }, IDOK, 0},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        CountingUploadDlg dialog;
        dialog.script = [&ending](ScriptedUploadDlg& d) { ending.action(d, Shown(d.m_hWnd)); };
        EXPECT_EQ(dialog.DoModal(), ending.result);
        EXPECT_EQ(dialog.m_okCalls, ending.okCalls);
    }
    EXPECT_EQ(m_world.WorkersStarted(), 0) << "Enter starts nothing";
}

TEST_F(QtUploadDlgTest, SwitchShowsItsPressedImageWhileHeld)
{
    const struct {
        RECT where;
        UINT up;
        UINT down;
    } switches[] = {{START_SWITCH_RECT, IDB_BOOST_UP, IDB_BOOST_DOWN}, {EXIT_SWITCH_RECT, IDB_EDIT_UP, IDB_EDIT_DOWN}};
    const INT_PTR result = Run([&switches](ScriptedUploadDlg& d, QWindow* w) {
        for (const auto& s : switches) {
            // Also the starting condition for the press: on the first round the window may not
            // have been painted yet.
            EXPECT_TRUE(WaitUntil([&] { return Shows(d, s.where, s.up); })) << "over the picture, unpressed";
            QTest::mousePress(w, Qt::LeftButton, {}, CentreOf(s.where));
            EXPECT_TRUE(WaitUntil([&] { return Shows(d, s.where, s.down); })) << "pressed";
            // Released off the switch: no click.
            QTest::mouseRelease(w, Qt::LeftButton, {}, ON_PICTURE);
            EXPECT_TRUE(WaitUntil([&] { return Shows(d, s.where, s.up); })) << "released";
        }
        QTest::keyClick(w, Qt::Key_Escape);
    });
    // Esc gives IDCANCEL, whereas a click on the Exit switch would have ended the dialog with
    // IDOK. Together with the worker count of 0 this shows that neither press counted as a click.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(m_world.WorkersStarted(), 0);
}

TEST_F(QtUploadDlgTest, SwitchClicksOnReleaseAndOnSpaceWhenFocused)
{
    // A click on Start that reaches the window says so in the one box of a worker refused.
    m_world.refuseWorkers = true;
    const INT_PTR result = Run([this](ScriptedUploadDlg& d, QWindow* w) {
        EXPECT_TRUE(WaitUntil([&d] { return Shows(d, START_SWITCH_RECT, IDB_BOOST_UP); }));
        QTest::mousePress(w, Qt::LeftButton, {}, CentreOf(START_SWITCH_RECT));
        EXPECT_TRUE(WaitUntil([&d] { return Shows(d, START_SWITCH_RECT, IDB_BOOST_DOWN); })) << "pressed";
        QTest::mouseRelease(w, Qt::LeftButton, {}, CentreOf(START_SWITCH_RECT));
        EXPECT_TRUE(WaitUntil([&d] { return Shows(d, START_SWITCH_RECT, IDB_BOOST_UP); })) << "released";
        EXPECT_EQ(m_world.Boxes().size(), 1u);

        CWnd* start = d.GetDlgItem(IDC_START_BUTTON);
        start->SetFocus();
        EXPECT_TRUE(WaitUntil([start] { return WidgetOf(*start)->hasFocus(); }));
        QTest::keyClick(w, Qt::Key_Space);
        EXPECT_EQ(m_world.Boxes().size(), 2u) << "Space clicks the focused switch";

        // Pressed after a key was used: the ring comes with the focus.
        QTest::mousePress(w, Qt::LeftButton, {}, CentreOf(EXIT_SWITCH_RECT));
        EXPECT_TRUE(WaitUntil([&d] { return ShowsWithin(d, EXIT_SWITCH_RECT, IDB_EDIT_DOWN, FOCUS_RING_BORDER); }));
        QTest::mouseRelease(w, Qt::LeftButton, {}, CentreOf(EXIT_SWITCH_RECT));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_world.Boxes(), (std::vector<std::string>{RUN_NO_WORKER_TEXT, RUN_NO_WORKER_TEXT}));
}

TEST_F(QtUploadDlgTest, FocusRingShowsOverTheFocusedSwitchOnceAKeyIsUsed)
{
    const INT_PTR result = Run([](ScriptedUploadDlg& d, QWindow* w) {
        EXPECT_TRUE(WaitUntil([&d] { return Shows(d, START_SWITCH_RECT, IDB_BOOST_UP); }))
            << "Boost has the focus, and no ring before a key";
        QTest::keyClick(w, Qt::Key_Tab);
        EXPECT_TRUE(WaitUntil([&d] { return !Shows(d, EXIT_SWITCH_RECT, IDB_EDIT_UP); })) << "the ring over Exit";
        EXPECT_TRUE(ShowsWithin(d, EXIT_SWITCH_RECT, IDB_EDIT_UP, FOCUS_RING_BORDER)) << "over the art, which stays";
        EXPECT_TRUE(Shows(d, START_SWITCH_RECT, IDB_BOOST_UP)) << "none over Boost";
        QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(WaitUntil([&d] { return !Shows(d, START_SWITCH_RECT, IDB_BOOST_UP); })) << "the ring over Boost";
        EXPECT_TRUE(WaitUntil([&d] { return Shows(d, EXIT_SWITCH_RECT, IDB_EDIT_UP); })) << "none over Exit";
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(QtUploadDlgTest, TooltipsShowTheToolUnderThePointer)
{
    Run([](ScriptedUploadDlg&, QWindow* w) {
        // Switches and picture alternate, so each move must change the text; a tip left over from
        // the previous place would not match.
        const ToolTipPlacement placements[] = {
            {CentreOf(EXIT_SWITCH_RECT), EXIT_TIP_TEXT},
            {ON_PICTURE, PANEL_TIP_TEXT},
            {CentreOf(START_SWITCH_RECT), START_TIP_TEXT},
            {ON_STATUS_IMAGE, PANEL_TIP_TEXT},
        };
        ExpectToolTips(w, placements);
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

TEST_F(QtUploadDlgTest, SystemMenuEndsWithTheAboutItemWhichOpensTheAboutBox)
{
    const struct {
        const char* name;
        std::function<void(QWidget* about, QWindow* window)> close;
    } closings[] = {
        {"OK",
         [](QWidget* about, QWindow* window) {
             auto* ok = WidgetOf(::GetDlgItem(::GetParent(::GetFocus()), IDOK));
             ASSERT_NE(ok, nullptr);
             QTest::mouseClick(window, Qt::LeftButton, {}, ok->mapTo(about, ok->rect().center()));
         }},
        {"Enter", [](QWidget*, QWindow* window) { QTest::keyClick(window, Qt::Key_Return); }},
        {"Esc", [](QWidget*, QWindow* window) { QTest::keyClick(window, Qt::Key_Escape); }},
    };
    Run([&closings](ScriptedUploadDlg& d, QWindow* w) {
        for (const auto& closing : closings) {
            SCOPED_TRACE(closing.name);
            QTest::mouseClick(w, Qt::RightButton, {}, ON_PICTURE);
            QMenu* menu = OpenedMenu();
            ASSERT_NE(menu, nullptr);
            const std::vector<std::string> texts = TextsOf(*menu);
            ASSERT_GE(texts.size(), 2u);
            EXPECT_EQ(texts[texts.size() - 2], "-");
            EXPECT_EQ(texts.back(), "&About OstrelUploadUtil...");

            // The box runs its own modal loop: it is closed from inside it.
            bool shown = false;
            QTimer::singleShot(0, [&] {
                QWidget* about = ShownBoxOver(d);
                ASSERT_NE(about, nullptr);
                shown = about->windowTitle() == "About OstrelUploadUtil";
                CString ok;
                CWnd::FromHandle(::GetDlgItem(::GetParent(::GetFocus()), IDOK))->GetWindowText(ok);
                EXPECT_STREQ(ok, "OK");
                closing.close(about, about->windowHandle());
            });
            menu->actions().back()->trigger();
            menu->close();
            EXPECT_TRUE(WaitUntil([&shown] { return shown; })) << "the About box opened";
            EXPECT_TRUE(WaitUntil([&d] { return QApplication::activeModalWidget() == WidgetOf(d); })) << "and closed";
        }
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

TEST_F(QtUploadDlgTest, SystemMenuIsTheContextMenuAndOpensTheAboutBoxOverTheWindow)
{
    QRect aboutFrame;
    QString aboutTitle;
    QRect mainFrame;
    Run([&](ScriptedUploadDlg& d, QWindow* w) {
        mainFrame = WidgetOf(d)->geometry();
        QTest::mouseClick(w, Qt::RightButton, {}, ON_PICTURE);
        QMenu* menu = OpenedMenu();
        ASSERT_NE(menu, nullptr);
        const std::vector<std::string> expected = {"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "-",
                                                   "&Close\tAlt+F4", "-", "&About OstrelUploadUtil..."};
        EXPECT_EQ(TextsOf(*menu), expected);
        EXPECT_FALSE(menu->actions().at(0)->isEnabled()) << "Restore, while not minimised";

        bool closed = false;
        QTimer::singleShot(0, [&] {
            QWidget* about = ShownBoxOver(d);
            ASSERT_NE(about, nullptr);
            aboutFrame = about->geometry();
            aboutTitle = about->windowTitle();
            QTest::keyClick(about->windowHandle(), Qt::Key_Escape);
            closed = true;
        });
        menu->actions().back()->trigger();
        menu->close();
        EXPECT_TRUE(WaitUntil([&closed, &d] { return closed && QApplication::activeModalWidget() == WidgetOf(d); }))
            << "the About box ran and closed";

        QTest::keyClick(w, Qt::Key_F10, Qt::ShiftModifier);
        ASSERT_NE(menu = OpenedMenu(), nullptr) << "Shift+F10 opens it too";
        menu->close();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(aboutTitle, "About OstrelUploadUtil");
    EXPECT_LE((aboutFrame.center() - mainFrame.center()).manhattanLength(), 2) << "centred over its owner";
}

TEST_F(QtUploadDlgTest, TemplateAtTheOriginIsCentredOnTheScreenWithItsTitleAndIcon)
{
    QRect frame;
    QString title;
    Run([&](ScriptedUploadDlg& d, QWindow* w) {
        frame = WidgetOf(d)->geometry();
        title = w->title();
        EXPECT_FALSE(w->icon().isNull()) << "the icon set with WM_SETICON";
        QTest::keyClick(w, Qt::Key_Escape);
    });
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(frame.size(), QSize(800, 431));
    EXPECT_LE((frame.center() - screen.center()).manhattanLength(), 2);
    EXPECT_EQ(title, UPLOAD_DIALOG_TITLE);
}
