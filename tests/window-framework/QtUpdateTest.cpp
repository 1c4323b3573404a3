// On screen: a worker's window calls never stall the GUI thread and end with their last state on
// screen; a worker's message box holds the worker, not the GUI thread.

#include "QtFixture.h"

#include "resource.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <atomic>
#include <thread>

using framework::qt::WidgetOf;

namespace {

constexpr int WORKER_CALLS = 100000;
constexpr int TIMER_INTERVAL_MS = 5;
constexpr qint64 LONGEST_GAP_MS = 50;

QMessageBox* OpenMessageBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

}  // namespace

class QtUpdateTest : public QtFixture {};

TEST_F(QtUpdateTest, WorkerCallsKeepTheGuiTimerGoingAndEndWithTheLastStateOnScreen)
{
    BarDialog dialog;
    dialog.script = [](ScriptedDialog& d) {
        auto& panel = static_cast<BarDialog&>(d);
        QWidget* window = WidgetOf(panel);
        ASSERT_TRUE(WaitUntil([window] { return window->isVisible(); }));
        CWnd* led = panel.GetDlgItem(IDC_LED_7);

        QElapsedTimer clock;
        std::vector<qint64> ticks;
        QTimer timer;
        timer.setInterval(TIMER_INTERVAL_MS);
        QObject::connect(&timer, &QTimer::timeout, [&] { ticks.push_back(clock.elapsed()); });
        clock.start();
        timer.start();

        QEventLoop running;
        std::thread worker([&] {
            for (int i = 0; i < WORKER_CALLS; ++i) {
                led->ShowWindow(i % 2 ? SW_SHOW : SW_HIDE);
                panel.m_progress.SendMessage(PBM_SETPOS, static_cast<WPARAM>(static_cast<std::int64_t>(i + 1) * 100 / WORKER_CALLS));
            }
            EXPECT_TRUE(led->IsWindowVisible()) << "the worker sees its own last call at once";
            EXPECT_EQ(panel.m_progress.GetPos(), 100);
            QMetaObject::invokeMethod(&running, &QEventLoop::quit, Qt::QueuedConnection);
        });
        running.exec();
        worker.join();

        QWidget* ledWidget = WidgetOf(*led);
        QWidget* bar = WidgetOf(panel.m_progress);
        const QPoint barEnd = bar->geometry().bottomRight() - QPoint(2, 2);
        const QColor filled = bar->palette().color(QPalette::Highlight);
        EXPECT_TRUE(WaitUntil([&] { return ledWidget->isVisible() && ScreenOf(window).pixelColor(barEnd) == filled; }))
            << "the last state reaches the screen";
        ticks.push_back(clock.elapsed());
        timer.stop();

        int longGaps = 0;
        for (std::size_t i = 1; i < ticks.size(); ++i)
            longGaps += ticks[i] - ticks[i - 1] > LONGEST_GAP_MS;
        EXPECT_EQ(longGaps, 0) << "over " << ticks.size() << " timer ticks";
        EXPECT_EQ(panel.m_progress.GetPos(), 100);
        panel.EndDialog(IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(QtUpdateTest, WorkersMessageBoxHoldsTheWorkerWhileTheGuiThreadRuns)
{
    std::atomic<int> answer{0};
    std::thread worker([&answer] { answer = AfxMessageBox("USB Connection Timed Out", MB_OK); });

    QMessageBox* box = nullptr;
    ASSERT_TRUE(WaitUntil([&box] { return (box = OpenMessageBox()) != nullptr; }));
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(1);
    EXPECT_TRUE(WaitUntil([&ticks] { return ticks >= 3; })) << "the GUI thread handles events";
    EXPECT_EQ(answer.load(), 0) << "the worker waits";

    EXPECT_EQ(box->text(), "USB Connection Timed Out");
    EXPECT_EQ(box->windowTitle(), "OstrelUploadUtil");
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    box->button(QMessageBox::Ok)->click();
    worker.join();
    EXPECT_EQ(answer.load(), IDOK);
}

TEST_F(QtUpdateTest, MessageBoxOnTheGuiThreadIsModalThere)
{
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(WaitUntil([] { return OpenMessageBox() != nullptr; }));
        OpenMessageBox()->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(AfxMessageBox(CString("Device not found!!!")), IDOK);
}

TEST_F(QtUpdateTest, ScreenIsAt96Dpi)
{
    CClientDC screen(nullptr);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSY), 96);
}
