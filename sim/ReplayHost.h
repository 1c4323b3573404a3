#pragma once
// A HID host serving one simulated Pelmark that plays a recording back: each read gets the
// recorded reply, or the recorded time-out, at the recorded time on the installed clock, and each
// write must be the recorded one, failing where the recorded one failed. The first report that
// parts from the recording, a write past its end included, is told, in one line, to the divergence
// handler; from then on, as after the recording's last report, the Pelmark is gone: not
// enumerated, and every transfer fails.

#include "Recording.h"

#include "HidHost.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sim {

class ReplayDevice;

class ReplayHost final : public win32::HidHost {
public:
    using DivergenceHandler = std::function<void(const std::string& line)>;

    ReplayHost(Recording recording, DivergenceHandler onDivergence);

    // The recording's time starts with the first enumeration, as the log's did.
    std::vector<std::string> Enumerate() override;
    std::unique_ptr<win32::HidConnection> Open(const std::string& path) override;

    // Once the run is over: the line that names the first recorded report it never reached;
    // nothing when it reached them all, or parted from the recording before.
    std::optional<std::string> Unplayed() const;

private:
    std::shared_ptr<ReplayDevice> m_device;
};

// The log's spelling of bytes: two lower-case hex digits each.
std::string Hex(std::span<const std::uint8_t> bytes);

}  // namespace sim
