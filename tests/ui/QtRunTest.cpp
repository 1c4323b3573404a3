// Whole runs on screen: each ending's real box; Start clicked, the window closed mid-run, the real
// completion box clicked away, and only then the window gone.

#include "QtFixture.h"
#include "RunWorld.h"

#include "FirmwareImage.h"
#include "RunControl.h"
#include "SystemPelmark.h"
#include "resource.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include <optional>

using framework::qt::WidgetOf;

// The dialog is declared last and so destroyed first, while the application object, the world and
// the Qt backend it runs on still exist.
class QtRunTest : public QtFixture {
protected:
    QtRunTest() { m_app.m_pMainWnd = &m_dialog; }

    RunWorld m_world{FLASHING_DEVICE};
    CWinApp m_app;
    ScriptedUploadDlg m_dialog;
};

TEST_F(QtRunTest, CloseDuringARunEndsTheWindowOnceItsBoxIsDismissed)
{
    // Without this the world answers each box with IDOK itself, and the wait for a real one below
    // would time out.
    m_world.showBoxes = true;
    m_dialog.script = [this](ScriptedUploadDlg& d) {
        QWidget* window = WidgetOf(d);
        ASSERT_TRUE(WaitUntil([window] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
        // Set before the click: on virtual time the worker could be past the main section before a
        // later call took effect.
        m_world.Clock().HoldAt(DuringMainSection(), m_world.clockHold);
        const QPoint start((START_SWITCH_RECT.left + START_SWITCH_RECT.right) / 2,
                           (START_SWITCH_RECT.top + START_SWITCH_RECT.bottom) / 2);
        // Sent to the window, not to the button, so Qt has to find what lies under the point, as
        // for a real click.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, start);
        ASSERT_TRUE(m_world.clockHold.WaitUntilHeld());
        // The worker stands still here, but its progress reaches the bar only as this thread
        // handles events.
        EXPECT_TRUE(WaitUntil([&d] { return d.GetDlgItem(IDC_PROGRESS)->SendMessage(PBM_GETPOS) > 0; })) << "the bar moves";

        // With the worker held, the run is certainly still going when the close arrives.
        window->close();
        EXPECT_TRUE(WaitUntil([window] { return window->isVisible(); }));
        // Has to come before the wait for the box, as the run cannot reach its end while the
        // worker is held.
        m_world.clockHold.Release();

        QMessageBox* box = nullptr;
        // The cast gives null for any other kind of modal widget too, so the wait goes on until a
        // message box is up.
        ASSERT_TRUE(WaitUntil([&box] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr; }));
        EXPECT_EQ(box->text(), RUN_SUCCEEDED_TEXT);
        EXPECT_TRUE(window->isVisible()) << "up while the box is open";
        // Past the box's modality, as a click the window system let through would come.
        QTest::mouseClick(WidgetOf(*d.GetDlgItem(IDC_START_BUTTON)), Qt::LeftButton);
        // Still the one worker from the first click: the click under the open box started no
        // second run.
        EXPECT_EQ(m_world.WorkersStarted(), 1);
        box->button(QMessageBox::Ok)->click();
    };
    // The script asks for no second close, so IDCANCEL comes from the one made during the run; a
    // failed assertion would give SCRIPT_FAILED.
    EXPECT_EQ(m_dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(m_dialog.RunControl().IsBusy());
    // The device holds the whole image, so the close did not cut the upload short.
    EXPECT_TRUE(m_world.Host().Device(0).Model().Matches({g_FirmwareImage, FIRMWARE_IMAGE_SIZE}));
}

// Each ending of a run from the Start switch on screen: its one real box, which OK dismisses,
// leaving the window ready for the next click. A test-image build at a Pelmark on the system's
// host sends it nothing and counts no run.
class QtRunEnding : public QtFixture {
protected:
    CWinApp m_app;
};

TEST_F(QtRunEnding, ShowsItsOneBoxWhichOkDismisses)
{
    // The refused row depends on a test image, so with any other the test stops before its first
    // run.
    ASSERT_TRUE(g_FirmwareIsTestImage);
    const struct {
        const char* name;
        const char* script;
        bool systemPelmark;
        const char* text;
    } endings[] = {
        {"success", FLASHING_DEVICE, false, RUN_SUCCEEDED_TEXT},
        {"time-out", "wrong-status", false, RUN_TIMED_OUT_TEXT},
        {"not found", "absent", false, RUN_NOT_FOUND_TEXT},
        {"refused", FLASHING_DEVICE, true, RUN_TEST_IMAGE_REFUSED_TEXT},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        RunWorld world(ending.script);
        world.showBoxes = true;
        // Made after the world, so its hidraw host takes the simulated one's place and the row's
        // device script goes unused; destroyed before the world, so the hosts are put back in
        // reverse order.
        std::optional<SystemPelmark> pelmark;
        if (ending.systemPelmark)
            pelmark.emplace();
        ScriptedUploadDlg dialog;
        m_app.m_pMainWnd = &dialog;
        dialog.script = [&](ScriptedUploadDlg& d) {
            QWidget* window = WidgetOf(d);
            ASSERT_TRUE(WaitUntil([window] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
            QTest::mouseClick(WidgetOf(*d.GetDlgItem(IDC_START_BUTTON)), Qt::LeftButton);
            QMessageBox* box = nullptr;
            ASSERT_TRUE(WaitUntil([&box] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr; }));
            EXPECT_EQ(box->text(), ending.text);
            EXPECT_EQ(box->windowTitle().toStdString(), AfxGetAppName());
            // The parent is asked of the box's native window, which has to exist first.
            ASSERT_TRUE(WaitUntil([box] { return box->windowHandle() != nullptr; }));
            EXPECT_EQ(box->windowHandle()->transientParent(), window->windowHandle()) << "the box belongs to the window";
            box->button(QMessageBox::Ok)->click();
            // OK ends the box but not yet the run, so the window is closed only after the run is
            // over.
            EXPECT_TRUE(WaitUntil([&d] { return !d.RunControl().IsBusy(); })) << "ready for the next click";
            window->close();
        };
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // m_app outlives this pass's dialog, so the pointer is cleared before the dialog is
        // destroyed.
        m_app.m_pMainWnd = nullptr;
        // The whole list is compared, so a second box in the same run fails as well as a wrong
        // text.
        EXPECT_EQ(world.Boxes(), std::vector<std::string>{ending.text});
        if (pelmark) {
            EXPECT_EQ(pelmark->BytesWritten(), 0u);
            EXPECT_EQ(dialog.RunControl().Tallies().started, 0);
        }
    }
}
