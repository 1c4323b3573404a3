// The real main window on Qt's offscreen platform, its upload started by a click on the Start
// switch and its completion box answered, against the simulated device. Run by `make bench`, or:
//   QT_QPA_PLATFORM=offscreen build/release/tests/bench/window_bench end-to-end
//       a full upload, 1 ms per report, real clock; the GUI thread's timer lateness meanwhile
//   build/release/tests/bench/window_bench cpu      (on an X display: `make bench` uses Xvfb)
//       the CPU per report of a real-clock upload: the process, the GUI thread, the worker
//   QT_QPA_PLATFORM=offscreen build/release/tests/bench/window_bench host-cost
//       a device that costs nothing, virtual clock
//   QT_QPA_PLATFORM=offscreen build/release/tests/bench/window_bench start-up
//       process start to the window exposed
// Each prints its figures as name=value lines with a `window_` prefix.

#include "BenchFigures.h"
#include "TimingHost.h"

#include "FirmwareImage.h"
#include "QtBackend.h"
#include "RunControl.h"
#include "UploadDlg.h"
#include "UploadMessages.h"

#include "Clock.h"
#include "SimHost.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

// How often the GUI thread's probe timer asks to run during the upload.
constexpr auto PROBE_INTERVAL = std::chrono::milliseconds(5);

// Calls `shown` once, on the GUI thread, as soon as a window is exposed.
class OnFirstExpose final : public QObject {
public:
    explicit OnFirstExpose(std::function<void(QWindow*)> shown) : m_shown(std::move(shown))
    {
        QApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (m_shown && event->type() == QEvent::Expose && window && window->isExposed()) {
            // After the expose is handled: the window then takes input.
            QTimer::singleShot(0, [shown = std::exchange(m_shown, nullptr), window] { shown(window); });
        }
        return false;
    }

private:
    std::function<void(QWindow*)> m_shown;
};

// The frames the GUI thread paints: each paint pass of a top-level window begins with its update
// request.
class FrameCounter final : public QObject {
public:
    FrameCounter() { QApplication::instance()->installEventFilter(this); }
    ~FrameCounter() override { QApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            ++m_frames;
        return false;
    }
    long long Frames() const { return m_frames; }

private:
    long long m_frames = 0;
};

// How late a timer on the GUI thread runs while the upload goes on: armed again each time it runs.
class LatenessProbe {
public:
    LatenessProbe()
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(PROBE_INTERVAL);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_lateMs.push_back(Milli(Clock::now() - m_armedAt - PROBE_INTERVAL).count());
            Arm();
        });
    }
    void Arm()
    {
        m_armedAt = Clock::now();
        m_timer.start();
    }
    void Stop() { m_timer.stop(); }
    const std::vector<double>& LateMs() const { return m_lateMs; }

private:
    QTimer m_timer;
    Clock::time_point m_armedAt;
    std::vector<double> m_lateMs;
};

struct WindowRun {
    Milli took{};
    sim::PelmarkModel model;
    std::vector<TimingHost::Write> writes;
    std::vector<double> timerLateMs;
    double processCpuUs = 0;  // from the click to the window closed
    double guiCpuUs = 0;
    double workerCpuUs = 0;
    long long frames = 0;  // painted from the click to the window closed
    Milli clickToClose{};
};

// Shows the main window, clicks Start once it is exposed, answers the completion box and closes
// the window. Nothing when the upload did not deliver the image. `probeLateness`: a timer on the
// GUI thread measures its lateness meanwhile (which costs CPU of its own).
std::optional<WindowRun> RunWindow(const sim::DeviceScript& script, win32::Clock& clock, bool probeLateness)
{
    framework::ScopedResourceModule resources{g_ProgramResources};
    framework::qt::QtBackend backend;
    auto host = std::make_shared<sim::SimHost>();
    host->Attach(script);
    auto timing = std::make_shared<TimingHost>(host);
    win32::ScopedHidHost useHost(timing);
    win32::ScopedClock useClock(clock);

    CWinApp app;
    CUploadDlg dialog;
    app.m_pMainWnd = &dialog;
    LatenessProbe probe;
    std::thread worker;
    Clock::time_point started;
    Clock::time_point boxed;
    std::string boxText;
    double processCpuAtClick = 0;
    double guiCpuAtClick = 0;
    Clock::time_point clicked;
    long long framesAtClick = 0;
    FrameCounter frames;
    double workerCpuUs = 0;
    // The worker's own timing of Run: from its start to the completion box it shows last.
    framework::ThreadLauncher previousLauncher =
        framework::SetThreadLauncher([&](std::function<void()> body, UINT) {
            started = Clock::now();
            worker = std::thread([&workerCpuUs, body = std::move(body)] {
                body();
                workerCpuUs = ThreadCpuUs();
            });
            return true;
        });
    framework::MessageBoxHandler previousBox = framework::SetMessageBoxHandler([&](LPCTSTR text, UINT) {
        boxed = Clock::now();
        boxText = text;
        // Closed as a user would once the box is away; the window waits for the run to end.
        dialog.PostMessage(WM_CLOSE);
        return IDOK;
    });
    OnFirstExpose clickStart([&](QWindow* window) {
        const QPoint start((START_SWITCH_RECT.left + START_SWITCH_RECT.right) / 2,
                           (START_SWITCH_RECT.top + START_SWITCH_RECT.bottom) / 2);
        if (probeLateness)
            probe.Arm();
        processCpuAtClick = ProcessCpuUs();
        guiCpuAtClick = ThreadCpuUs();
        framesAtClick = frames.Frames();
        clicked = Clock::now();
        QTest::mouseClick(window, Qt::LeftButton, {}, start);
    });
    dialog.DoModal();
    probe.Stop();
    const double processCpuUs = ProcessCpuUs() - processCpuAtClick;
    const double guiCpuUs = ThreadCpuUs() - guiCpuAtClick;
    const Milli clickToClose = Clock::now() - clicked;
    const long long framesPainted = frames.Frames() - framesAtClick;
    if (worker.joinable())
        worker.join();
    framework::SetMessageBoxHandler(std::move(previousBox));
    framework::SetThreadLauncher(std::move(previousLauncher));

    WindowRun run{boxed - started, host->Device(0).Model(), timing->Writes(), probe.LateMs(), processCpuUs,
                  guiCpuUs,          workerCpuUs,                 framesPainted,      clickToClose};
    if (boxText != RUN_SUCCEEDED_TEXT || !run.model.Matches({g_FirmwareImage, FIRMWARE_IMAGE_SIZE})) {
        std::fprintf(stderr, "the upload failed (box \"%s\")\n", boxText.c_str());
        return std::nullopt;
    }
    return run;
}

// The window's CPU per report over a real-clock upload, without the lateness probe: the process,
// the GUI thread and the worker.
int Cpu()
{
    sim::DeviceScript script;
    script.reportTime = USB_FRAME;
    script.flashAfterQueries = 1;
    win32::RealClock realClock;
    const auto run = RunWindow(script, realClock, false);
    if (!run)
        return 1;
    const auto reports = static_cast<double>(run->model.Log().size());
    Print("window_cpu_us_per_report", run->processCpuUs / reports);
    Print("window_gui_thread_cpu_us_per_report", run->guiCpuUs / reports);
    Print("window_worker_cpu_us_per_report", run->workerCpuUs / reports);
    Print("window_frames_per_second", static_cast<double>(run->frames) * 1000 / run->clickToClose.count());
    Print("window_gui_thread_cpu_us_per_frame", run->guiCpuUs / static_cast<double>(run->frames));
    return 0;
}

int EndToEnd()
{
    sim::DeviceScript script;
    script.reportTime = USB_FRAME;
    script.flashAfterQueries = 1;
    win32::RealClock realClock;
    const CpuTimes before = ReadCpuTimes();
    const auto run = RunWindow(script, realClock, true);
    const CpuTimes after = ReadCpuTimes();
    if (!run)
        return 1;
    const auto reports = static_cast<long long>(run->model.Log().size());
    const auto polls = static_cast<long long>(run->model.Queries());
    const double floorMs = FloorMs(reports, polls);
    const std::vector<double> lateness = NextWriteLatenessUs(run->model.Log(), run->writes);
    Print("window_e2e_reports", reports);
    Print("window_e2e_polls", polls);
    Print("window_e2e_missed_frames", MissedFrames(run->model.Log()));
    Print("window_e2e_next_write_late_us_median", Percentile(lateness, PERCENTILE_MEDIAN));
    Print("window_e2e_next_write_late_us_p99", Percentile(lateness, PERCENTILE_99));
    Print("window_e2e_machine_idle_percent", IdlePercent(before, after));
    Print("window_gui_timer_late_ms_median", Percentile(run->timerLateMs, PERCENTILE_MEDIAN));
    Print("window_gui_timer_late_ms_p99", Percentile(run->timerLateMs, PERCENTILE_99));
    Print("window_gui_timer_late_ms_max", *std::max_element(run->timerLateMs.begin(), run->timerLateMs.end()));
    Print("window_e2e_peak_rss_mb", PeakRssMb());
    Print("window_e2e_run_ms", run->took.count());
    Print("window_e2e_floor_ms", floorMs);
    Print("window_ratio_to_floor", run->took.count() / floorMs);
    return 0;
}

int HostCost()
{
    win32::VirtualClock virtualClock;
    const auto run = RunWindow(sim::DeviceScript{}, virtualClock, false);
    if (!run)
        return 1;
    const auto dataReports = std::count_if(run->writes.begin(), run->writes.end(),
                                           [](const TimingHost::Write& write) { return write.command == CMD_DATA; });
    const std::vector<double> gaps = DataReportGapsUs(run->writes);
    Print("window_data_reports", static_cast<long long>(dataReports));
    Print("window_us_per_report_median", Percentile(gaps, PERCENTILE_MEDIAN));
    Print("window_us_per_report_p99", Percentile(gaps, PERCENTILE_99));
    return 0;
}

// The child notes when its window is first exposed, then closes it; the parent, when it started
// the child.
constexpr std::string_view START_UP_CHILD = "start-up-child";

int StartUpChild()
{
    framework::ScopedResourceModule resources{g_ProgramResources};
    framework::qt::QtBackend backend;
    CWinApp app;
    CUploadDlg dialog;
    app.m_pMainWnd = &dialog;
    OnFirstExpose close([&](QWindow*) {
        PrintNowForParent();
        dialog.PostMessage(WM_CLOSE);
    });
    dialog.DoModal();
    return 0;
}

int StartUp()
{
    const double ms = ChildStartUpMs(START_UP_CHILD);
    if (ms < 0)
        return 1;
    Print("window_start_up_ms", ms);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "start-up")
        return StartUp();
    framework::qt::ChoosePlatformSettings();
    QApplication application(argc, argv);
    if (mode == "end-to-end")
        return EndToEnd();
    if (mode == "host-cost")
        return HostCost();
    if (mode == "cpu")
        return Cpu();
    if (mode == START_UP_CHILD)
        return StartUpChild();
    std::fprintf(stderr, "usage: %s end-to-end | cpu | host-cost | start-up\n", argv[0]);
    return 2;
}
