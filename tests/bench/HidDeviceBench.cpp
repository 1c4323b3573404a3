// How much the slot, our Windows layer and the simulated device add to an upload.
//   ./build/release/tests/bench/device_slot_bench
// VirtualClockUpload: a whole upload of the real image's size (20,580 data messages and more)
// under the virtual clock; the time is all host overhead. RealClockWrites: 1,000 writes to a
// device that takes 1 ms per report, on the real clock; overhead_us is what each write costs above
// its millisecond.

#include "SimWorld.h"
#include "StreamImage.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr std::size_t kImageBytes = 493803;
constexpr std::uint32_t kBootWords = 158;

void VirtualClockUpload(benchmark::State& state)
{
    const auto image = TestImage(kImageBytes, kBootWords);
    for (auto _ : state) {
        SimWorld world({sim::DeviceScript{}});
        CHidDevice slot;
        slot.Open(0);
        const bool done = StreamImage(slot, image);
        slot.Close();
        state.PauseTiming();
        const sim::PelmarkModel model = world.Device(0).Model();
        if (!done || !model.Matches(image))
            state.SkipWithError("the device did not get the image");
        state.counters["reports"] = static_cast<double>(model.Log().size());
        state.ResumeTiming();
    }
}
BENCHMARK(VirtualClockUpload)->Unit(benchmark::kMillisecond);

void RealClockWrites(benchmark::State& state)
{
    constexpr int kWrites = 1000;
    sim::DeviceScript script;
    script.reportTime = std::chrono::milliseconds(1);
    auto host = std::make_shared<sim::SimHost>();
    host->Attach(script);
    win32::ScopedHidHost useHost(host);
    CHidDevice slot;
    slot.Open(0);
    std::vector<std::uint8_t> report(slot.OutputReportByteLength());
    BuildUploadMessage(report.data(), CMD_BEGIN, nullptr, 0);
    double overheadUs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kWrites; ++i)
            slot.WriteReport(report.data());
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        overheadUs = took.count() / kWrites - 1000.0;
    }
    slot.Close();
    state.counters["overhead_us"] = overheadUs;
}
BENCHMARK(RealClockWrites)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
