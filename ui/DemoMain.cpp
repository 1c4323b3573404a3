// The demo's entry: a simulated Pelmark stands where the real HID devices would be, installed
// before the application starts and kept until it has ended, so a whole run can be watched
// without hardware. OSTREL_DEMO_DEVICE, when set, scripts the device instead, as
// `pelmark-flash --simulate=SPEC` takes it (tests make the run quick with it).

#include "HidHost.h"
#include "Resources.h"
#include "Script.h"
#include "SimHost.h"
#include "WinApp.h"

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
    const char* chosen = std::getenv("OSTREL_DEMO_DEVICE");
    sim::Script script;
    std::string error;
    if (!sim::ParseScript(chosen ? chosen : DEMO_SCRIPT, script, error)) {
        std::fprintf(stderr, "demo device: %s\n", error.c_str());
        std::exit(EXIT_FAILURE);
    }
    return std::make_shared<sim::SimHost>(script);
}

}  // namespace

int main(int argc, char** argv)
{
    const win32::ScopedHidHost demoDevice(MakeDemoHost());
    framework::AddResourceModule(g_ProgramResources);
    return AfxWinMain(argc, argv);
}
