#pragma once
// Our one HID contract: the host that enumerates HID interfaces and opens them, which the device
// slot is written against. The real host (hidraw, or the SDK on Windows) serves by default; tests
// and the demo install one that serves simulated devices in its place, never beside it, so a test
// cannot reach a real device.

#include "Clock.h"
#include "ReportDescriptor.h"
#include "Uevent.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace win32 {

enum class ReadOutcome {
    Report,    // a report was placed
    TimedOut,  // none came within the time-out
    Failed,    // the interface is gone or broken
};

// Where an interface is, as the system names it, for a user choosing among several devices: the
// device's serial number (HID_UNIQ) and physical path (HID_PHYS, or its USB port). Empty where the
// system tells nothing.
struct InterfacePlace {
    std::string serial;
    std::string physical;
};

// One open interface, shaped like a hidraw file: a write takes the report ID in byte 0 (0 for a
// device without numbered reports); a read gives the report as hidraw does, with no ID byte in
// front for a device without numbered reports.
class HidConnection {
public:
    virtual ~HidConnection() = default;

    virtual std::optional<HidId> Id() = 0;
    // Nothing where the system hands out report lengths instead of the descriptor (Windows).
    virtual std::optional<std::vector<std::uint8_t>> ReportDescriptor() = 0;
    // The report lengths; by default parsed from the descriptor.
    virtual std::optional<ReportLayout> Layout();

    // Takes the interface for this connection alone, across processes, until the connection is
    // destroyed; false when another connection holds it. Programs that only look at the interface
    // without claiming it are not shut out.
    virtual bool Claim() = 0;
    // The process that holds the interface, where the system tells it.
    virtual std::optional<long> Holder() { return std::nullopt; }

    // Whether a claim could be had, told for a look at the interface; where the system can tell
    // it without taking the claim, the look takes none, so it never shuts out a run that starts
    // beside it.
    struct ClaimView {
        bool held = false;  // another connection holds the interface
        std::optional<long> holder;
        std::string barrier;  // why no connection can claim it at all; empty when nothing bars it
    };
    // By default the claim is taken for this connection's lifetime.
    virtual ClaimView LookAtClaim();

    // Returns once the device has taken the whole report (true) or the write has failed.
    virtual bool Write(std::span<const std::uint8_t> report) = 0;

    // Waits up to `timeout` for the next input report (Clock::Duration::max() waits for ever) and
    // places it at the start of `report`; `length` receives how many bytes were placed. A report
    // longer than the span is cut, as hidraw cuts it.
    virtual ReadOutcome Read(std::span<std::uint8_t> report, std::size_t& length, Clock::Duration timeout) = 0;

    // Where the open interface is, as the kernel tells it; nothing where it tells nothing, and the
    // host's look without opening then serves.
    virtual std::optional<InterfacePlace> Place() { return std::nullopt; }

    // Whether the interface is a simulated device in this process rather than one on the
    // system's own host; a connection that wraps another answers for it.
    virtual bool Simulated() const { return false; }
};

class HidHost {
public:
    virtual ~HidHost() = default;

    // Without opening the interface; nothing known by default.
    virtual InterfacePlace Place(const std::string& path);

    // The paths of the present interfaces, in enumeration order.
    virtual std::vector<std::string> Enumerate() = 0;

    // Nothing when the path names no present interface or it cannot be opened for reading and
    // writing.
    virtual std::unique_ptr<HidConnection> Open(const std::string& path) = 0;
};

// The system's own host: hidraw on Linux; SetupAPI, HID and overlapped file I/O on Windows.
std::shared_ptr<HidHost> MakeSystemHidHost();

// Installs `host` (nullptr: the real one) and returns the one it replaces (nullptr for the real
// one). The real host is made when it is first needed.
std::shared_ptr<HidHost> InstallHidHost(std::shared_ptr<HidHost> host);
std::shared_ptr<HidHost> CurrentHidHost();

// Installs a host for its own lifetime.
class ScopedHidHost {
public:
    explicit ScopedHidHost(std::shared_ptr<HidHost> host) : m_previous(InstallHidHost(std::move(host))) {}
    ~ScopedHidHost() { InstallHidHost(std::move(m_previous)); }
    ScopedHidHost(const ScopedHidHost&) = delete;
    ScopedHidHost& operator=(const ScopedHidHost&) = delete;

private:
    std::shared_ptr<HidHost> m_previous;
};

}  // namespace win32
