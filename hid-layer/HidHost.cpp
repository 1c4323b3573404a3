/*
 * Keeps the process-wide HID host behind a mutex and supplies default answers for hosts and
 * connections. Callers share ownership of the host, so one still in use survives its replacement.
 */
#include "HidHost.h"

#include <mutex>
#include <utility>

namespace win32 {

InterfacePlace HidHost::Place(const std::string&) { return {}; }

std::optional<ReportLayout> HidConnection::Layout()
{
    const auto descriptor = ReportDescriptor();
    return descriptor ? ParseReportDescriptor(*descriptor) : std::nullopt;
}

HidConnection::ClaimView HidConnection::LookAtClaim()
{
    ClaimView view;
    view.held = !Claim();
    if (view.held)
        view.holder = Holder();
    return view;
}

namespace {
std::mutex g_hostMutex;
std::shared_ptr<HidHost> g_host;  // null: the real host, made when first needed
}  // namespace

std::shared_ptr<HidHost> InstallHidHost(std::shared_ptr<HidHost> host)
{
    std::lock_guard lock(g_hostMutex);
    return std::exchange(g_host, std::move(host));
}

std::shared_ptr<HidHost> CurrentHidHost()
{
    // Held across the check and the making, so that two first callers get the same host.
    std::lock_guard lock(g_hostMutex);
    if (!g_host)
        g_host = MakeSystemHidHost();
    return g_host;
}

}  // namespace win32
