// Any bytes as a report descriptor: the parser returns lengths or nothing, never crashes, hangs or
// reads past the input, and the lengths it returns are ones Windows could report.

#include "ReportDescriptor.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto layout = win32::ParseReportDescriptor(std::span(data, size));
    if (layout) {
        // A kind's length is 0 or at least the ID byte and one byte of data.
        for (const std::uint16_t length : {layout->inputBytes, layout->outputBytes, layout->featureBytes})
            if (length == 1)
                std::abort();
    }
    return 0;
}
