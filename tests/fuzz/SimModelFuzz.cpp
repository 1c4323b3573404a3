// Any reports, of any lengths, into the simulated Pelmark: its wire parser and model take each one
// or reject it with a reason, log every one, and answer only with whole input reports.

#include "FuzzInput.h"

#include "PelmarkModel.h"
#include "WireFormat.h"

#include <chrono>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    sim::DeviceScript script;
    const std::uint8_t behaviour = input.Byte();
    script.silent = behaviour & 1;
    script.badHeader = behaviour & 2;
    script.wrongStatus = behaviour & 4;
    script.flashAfterQueries = 1u + (behaviour >> 4);
    script.inputReportBytes = static_cast<std::uint16_t>(sim::kPelmarkReportBytes - 1 + (input.Byte() & 0x3F));
    sim::PelmarkModel model(script);

    std::size_t taken = 0;
    sim::Duration time{0};
    while (!input.Empty()) {
        time += std::chrono::milliseconds(input.Byte());
        const auto report = input.Bytes(input.Byte());
        sim::ParseReport(report);
        const auto reply = model.Take(time, report);
        ++taken;
        if (reply && reply->size() != script.inputReportBytes - 1u)
            std::abort();
    }
    if (model.Log().size() != taken || model.Errors().size() > taken)
        std::abort();
    model.Complete(model.Image().size());
    return 0;
}
