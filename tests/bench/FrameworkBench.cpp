// The window calls a worker makes during an upload, with the GUI thread live and catching up, and
// what catching up costs the GUI thread. Run by hand:
//   build/default/tests/bench/framework_bench [--benchmark_filter=...]

#include "QtBackend.h"
#include "ScriptedDialog.h"
#include "UploadDlg.h"
#include "resource.h"

#include <QApplication>
#include <QWidget>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <future>
#include <thread>

namespace {

Scripted<CUploadDlg>* g_panel = nullptr;
CWnd* g_progress = nullptr;
// The first nineteen dots have consecutive ids.
constexpr int LEDS = IDC_LED_18 - IDC_LED_0 + 1;
constexpr int PROGRESS_STEPS = 91;

// The changes of one tick of the running light and the progress bar, as after each data report:
// the LED moves on and the bar is set.
void MoveOn(int tick)
{
    g_panel->GetDlgItem(IDC_LED_0 + tick % LEDS)->ShowWindow(SW_HIDE);
    g_panel->GetDlgItem(IDC_LED_0 + (tick + 1) % LEDS)->ShowWindow(SW_SHOW);
    g_progress->SendMessage(PBM_SETPOS, static_cast<WPARAM>(tick % PROGRESS_STEPS));
}

// ... and the main window repainted: the four window calls of a data report.
void Tick(int tick)
{
    MoveOn(tick);
    g_panel->UpdateWindow();
}

void BM_WorkerShowWindow(benchmark::State& state)
{
    CWnd* led = g_panel->GetDlgItem(IDC_LED_3);
    int i = 0;
    for (auto _ : state)
        led->ShowWindow(++i % 2 ? SW_SHOW : SW_HIDE);
}
BENCHMARK(BM_WorkerShowWindow);

void BM_WorkerSetPos(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
        g_progress->SendMessage(PBM_SETPOS, static_cast<WPARAM>(++i % 101));
}
BENCHMARK(BM_WorkerSetPos);

void BM_WorkerTick(benchmark::State& state)
{
    int tick = 0;
    for (auto _ : state)
        Tick(++tick);
}
BENCHMARK(BM_WorkerTick);

// The GUI thread bringing the pixels up to date after `ticks` ticks: applying the latest state to
// the widgets and painting what changed.
void BM_GuiCatchUp(benchmark::State& state)
{
    const int ticks = static_cast<int>(state.range(0));
    int tick = 0;
    for (auto _ : state) {
        std::promise<double> seconds;
        framework::CurrentBackend().Post([&seconds, &tick, ticks] {
            for (int i = 0; i < ticks; ++i)
                MoveOn(++tick);
            QElapsedTimer clock;
            clock.start();
            framework::qt::QtBackend::Installed()->FlushChanges();
            QCoreApplication::sendPostedEvents(framework::qt::WidgetOf(*g_panel), QEvent::UpdateRequest);
            seconds.set_value(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        });
        state.SetIterationTime(seconds.get_future().get());
    }
}
BENCHMARK(BM_GuiCatchUp)->Arg(1)->Arg(1000)->UseManualTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    framework::qt::QtBackend backend;
    const framework::ScopedResourceModule resources(g_ProgramResources);

    Scripted<CUploadDlg> panel;
    g_panel = &panel;
    std::thread worker;
    panel.script = [&worker](Scripted<CUploadDlg>& dialog) {
        g_progress = dialog.GetDlgItem(IDC_PROGRESS);
        worker = std::thread([&dialog] {
            benchmark::RunSpecifiedBenchmarks();
            dialog.EndDialog(IDOK);
        });
    };
    panel.DoModal();
    worker.join();
    benchmark::Shutdown();
    return 0;
}
