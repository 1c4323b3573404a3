// SIGTERM and SIGHUP, with the handling the program installs, taken as the main window's close:
// at once outside a run; during one the window stays until the run has ended and its box is
// dismissed. Without that handling either signal ends the test program.

#include "QtFixture.h"
#include "QtSignals.h"
#include "RunWorld.h"

#include "FirmwareImage.h"
#include "RunControl.h"
#include "resource.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include <csignal>
#include <ostream>
#include <string>
#include <tuple>

#include <unistd.h>

using framework::qt::WidgetOf;

namespace {

// Where the run is when the signal comes.
enum class Moment { NoRun, DuringRun, WhileItsBoxIsOpen };

const char* NameOf(Moment moment)
{
    switch (moment) {
    case Moment::NoRun: return "NoRun";
    case Moment::DuringRun: return "DuringRun";
    case Moment::WhileItsBoxIsOpen: return "WhileItsBoxIsOpen";
    }
    return "";
}

void PrintTo(Moment moment, std::ostream* out) { *out << NameOf(moment); }

class ClosesCountedDlg : public ScriptedUploadDlg {
public:
    int closes = 0;

protected:
    void OnCancel() override
    {
        ++closes;
        ScriptedUploadDlg::OnCancel();
    }
};

class QtSignalCloseTest : public QtFixture, public ::testing::WithParamInterface<std::tuple<int, Moment>> {
protected:
    QtSignalCloseTest() { m_app.m_pMainWnd = &m_dialog; }

    // From outside, as a session's end or `kill` sends it: to the process, not to this thread.
    void SignalAndExpectOneClose(ClosesCountedDlg& d)
    {
        const int before = d.closes;
        ASSERT_EQ(::kill(::getpid(), std::get<0>(GetParam())), 0);
        ASSERT_TRUE(WaitUntil([&d, before] { return d.closes == before + 1; })) << "the signal closes the window";
    }

    RunWorld m_world{FLASHING_DEVICE};
    CWinApp m_app;
    ClosesCountedDlg m_dialog;
    framework::qt::StopSignalsClose m_signals;
};

TEST_P(QtSignalCloseTest, ClosesTheWindowOnlyOnceNoRunIsGoing)
{
    const Moment moment = std::get<1>(GetParam());
    m_world.showBoxes = true;
    m_dialog.script = [&](ScriptedUploadDlg&) {
        QWidget* window = WidgetOf(m_dialog);
        ASSERT_TRUE(WaitUntil([window] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
        if (moment == Moment::NoRun) {
            SignalAndExpectOneClose(m_dialog);
            return;
        }
        m_world.Clock().HoldAt(DuringMainSection(), m_world.clockHold);
        QTest::mouseClick(WidgetOf(*m_dialog.GetDlgItem(IDC_START_BUTTON)), Qt::LeftButton);
        ASSERT_TRUE(m_world.clockHold.WaitUntilHeld());
        if (moment == Moment::DuringRun) {
            SignalAndExpectOneClose(m_dialog);
            EXPECT_TRUE(window->isVisible());
        }
        m_world.clockHold.Release();

        QMessageBox* box = nullptr;
        ASSERT_TRUE(WaitUntil([&box] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr; }));
        if (moment == Moment::WhileItsBoxIsOpen)
            SignalAndExpectOneClose(m_dialog);
        EXPECT_EQ(box->text(), RUN_SUCCEEDED_TEXT);
        EXPECT_TRUE(window->isVisible()) << "up while the box is open";
        box->button(QMessageBox::Ok)->click();
    };
    EXPECT_EQ(m_dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(m_dialog.closes, 1);
    EXPECT_FALSE(m_dialog.RunControl().IsBusy());
    if (moment == Moment::NoRun) {
        EXPECT_EQ(m_world.WorkersStarted(), 0);
        return;
    }
    EXPECT_EQ(m_world.Boxes(), std::vector<std::string>{RUN_SUCCEEDED_TEXT});
    EXPECT_TRUE(m_world.Host().Device(0).Model().Matches({g_FirmwareImage, FIRMWARE_IMAGE_SIZE}));
}

INSTANTIATE_TEST_SUITE_P(
    StopSignals, QtSignalCloseTest,
    ::testing::Combine(::testing::Values(SIGTERM, SIGHUP),
                       ::testing::Values(Moment::NoRun, Moment::DuringRun, Moment::WhileItsBoxIsOpen)),
    [](const ::testing::TestParamInfo<std::tuple<int, Moment>>& info) {
        std::string name = std::get<0>(info.param) == SIGTERM ? "Term" : "Hup";
        name += NameOf(std::get<1>(info.param));
        return name;
    });

}  // namespace
