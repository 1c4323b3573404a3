// The demo build: a simulated Pelmark stands where the real HID devices would be, for the whole
// program's life, so a whole run can be watched without hardware.

#include "HidHost.h"
#include "Script.h"
#include "SimHost.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A report takes a millisecond, as on a full-speed USB interrupt endpoint; the flash is written
// by the third status query.
constexpr const char* DEMO_SCRIPT = "flash-after=3,report-ms=1";

std::shared_ptr<sim::SimHost> MakeDemoHost()
{
    sim::Script script;
    std::string error;
    if (!sim::ParseScript(DEMO_SCRIPT, script, error)) {
        std::fprintf(stderr, "demo device: %s\n", error.c_str());
        std::abort();
    }
    return std::make_shared<sim::SimHost>(script);
}

// Installed during static initialisation and never taken back: the host's own slot may already be
// gone when the program's static objects are destroyed.
[[maybe_unused]] const bool g_demoDeviceAttached = (win32::InstallHidHost(MakeDemoHost()), true);

}  // namespace
