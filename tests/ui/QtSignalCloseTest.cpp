// SIGTERM and SIGHUP, with the handling the program installs, taken as the main window's close:
// at once outside a run; during one the window stays until the run has ended. Either way no box
// waits for the user any more: the one up and every later one of the run are answered as OK.
// Without that handling either signal ends the test program.

#include "QtFixture.h"
#include "QtSignals.h"
#include "RunWorld.h"

#include "DialogWidget.h"
#include "FirmwareImage.h"
#include "HidDevice.h"
#include "RunControl.h"
#include "resource.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <ostream>
#include <string>
#include <tuple>

#include <unistd.h>

using framework::qt::WidgetOf;

namespace {

// Where the run is when the signal comes.
enum class Moment { NoRun, DuringRun, WhileItsBoxIsOpen, WhileNotFoundBoxIsOpen, DuringSilentRun };

const char* NameOf(Moment moment)
{
    switch (moment) {
    case Moment::NoRun: return "NoRun";
    case Moment::DuringRun: return "DuringRun";
    case Moment::WhileItsBoxIsOpen: return "WhileItsBoxIsOpen";
    case Moment::WhileNotFoundBoxIsOpen: return "WhileNotFoundBoxIsOpen";
    case Moment::DuringSilentRun: return "DuringSilentRun";
    }
    return "";
}

// A silent device times out at every status query of its run.
constexpr int SILENT_RUN_TIME_OUTS = 27;

std::string DeviceFor(Moment moment)
{
    switch (moment) {
    case Moment::WhileNotFoundBoxIsOpen: return "absent";
    case Moment::DuringSilentRun: return "silent,report-ms=1";
    default: return FLASHING_DEVICE;
    }
}

// The boxes a run at the moment's device shows, in order.
std::vector<std::string> BoxesFor(Moment moment)
{
    switch (moment) {
    case Moment::WhileNotFoundBoxIsOpen: return {RUN_NOT_FOUND_TEXT};
    case Moment::DuringSilentRun: {
        std::vector<std::string> boxes(SILENT_RUN_TIME_OUTS, HID_READ_TIMEOUT_TEXT);
        boxes.emplace_back(RUN_TIMED_OUT_TEXT);
        return boxes;
    }
    default: return {RUN_SUCCEEDED_TEXT};
    }
}

QMessageBox* OpenBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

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

    RunWorld m_world{DeviceFor(std::get<1>(GetParam()))};
    CWinApp m_app;
    ClosesCountedDlg m_dialog;
    framework::qt::StopSignalsClose m_signals;
};

TEST_P(QtSignalCloseTest, ClosesTheWindowOnlyOnceNoRunIsGoingAndAnswersTheBoxes)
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
        const bool signalDuringRun = moment == Moment::DuringRun || moment == Moment::DuringSilentRun;
        if (signalDuringRun)
            m_world.Clock().HoldAt(DuringMainSection(), m_world.clockHold);
        QTest::mouseClick(WidgetOf(*m_dialog.GetDlgItem(IDC_START_BUTTON)), Qt::LeftButton);
        if (signalDuringRun) {
            ASSERT_TRUE(m_world.clockHold.WaitUntilHeld());
            SignalAndExpectOneClose(m_dialog);
            EXPECT_TRUE(window->isVisible());
            m_world.clockHold.Release();
        } else {
            QMessageBox* box = nullptr;
            ASSERT_TRUE(WaitUntil([&box] { return (box = OpenBox()) != nullptr; }));
            EXPECT_EQ(box->text().toStdString(), BoxesFor(moment).back());
            SignalAndExpectOneClose(m_dialog);
        }
        // Nobody clicks: the run's boxes answer themselves, and then the window goes.
        ASSERT_TRUE(WaitUntil([this] { return !m_dialog.RunControl().IsBusy(); })) << "no box waits for the user";
    };
    EXPECT_EQ(m_dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(m_dialog.closes, 1);
    EXPECT_FALSE(m_dialog.RunControl().IsBusy());
    EXPECT_EQ(OpenBox(), nullptr);
    if (moment == Moment::NoRun) {
        EXPECT_EQ(m_world.WorkersStarted(), 0);
        return;
    }
    EXPECT_EQ(m_world.Boxes(), BoxesFor(moment));
    if (moment == Moment::DuringRun || moment == Moment::WhileItsBoxIsOpen) {
        EXPECT_TRUE(m_world.Host().Device(0).Model().Matches({g_FirmwareImage, FIRMWARE_IMAGE_SIZE}))
            << "the run went on to its end";
    }
}

INSTANTIATE_TEST_SUITE_P(
    StopSignals, QtSignalCloseTest,
    ::testing::Combine(::testing::Values(SIGTERM, SIGHUP),
                       ::testing::Values(Moment::NoRun, Moment::DuringRun, Moment::WhileItsBoxIsOpen,
                                         Moment::WhileNotFoundBoxIsOpen, Moment::DuringSilentRun)),
    [](const ::testing::TestParamInfo<std::tuple<int, Moment>>& info) {
        std::string name = std::get<0>(info.param) == SIGTERM ? "Term" : "Hup";
        name += NameOf(std::get<1>(info.param));
        return name;
    });

}  // namespace

namespace {

constexpr int FAILURE_BOUND_MS = 10'000;

// A box of the window's own thread (the 96-dpi refusal's kind), or the About box, up when the
// signal comes.
class QtSignalBoxTest : public QtFixture {
protected:
    framework::qt::StopSignalsClose m_signals;
};

TEST_F(QtSignalBoxTest, EndsTheAboutBoxAndThenTheWindow)
{
    RunWorld world{FLASHING_DEVICE};
    CWinApp app;
    ClosesCountedDlg dialog;
    app.m_pMainWnd = &dialog;
    bool aboutWasUp = false;
    dialog.script = [&aboutWasUp](ScriptedUploadDlg& d) {
        QTimer::singleShot(0, [&aboutWasUp] {
            aboutWasUp = dynamic_cast<framework::qt::DialogWidget*>(QApplication::activeModalWidget()) != nullptr;
            ::kill(::getpid(), SIGTERM);
        });
        QTimer::singleShot(FAILURE_BOUND_MS, [&d] {
            if (QWidget* about = QApplication::activeModalWidget())
                about->close();
            d.EndDialog(SCRIPT_FAILED);
        });
        d.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(aboutWasUp);
    EXPECT_EQ(dialog.closes, 1);
    app.m_pMainWnd = nullptr;
}

TEST_F(QtSignalBoxTest, AnswersTheBoxUpAndEveryLaterOneWithOk)
{
    QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
    QTimer::singleShot(FAILURE_BOUND_MS, [] {
        if (QMessageBox* box = OpenBox())
            box->reject();
    });
    EXPECT_EQ(AfxMessageBox("up when the signal comes"), IDOK);
    EXPECT_EQ(AfxMessageBox("opened after it"), IDOK);
    EXPECT_EQ(OpenBox(), nullptr);
}

}  // namespace
