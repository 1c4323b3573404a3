// Any text as a --simulate scenario: the parser accepts it or says why, never crashes; what it
// accepts makes simulated devices that enumerate and open.

#include "Script.h"
#include "SimHost.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sim::Script script;
    std::string error;
    if (!sim::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), script, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    sim::SimHost host(script);
    for (const std::string& path : host.Enumerate()) {
        const auto connection = host.Open(path);
        if (connection && !connection->Layout())
            std::abort();
    }
    return 0;
}
