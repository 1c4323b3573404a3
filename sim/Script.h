#pragma once
// A scenario of simulated devices, written as text for command lines: comma-separated keys, each
// one a flag or key=value. The keys shape the Pelmark:
//   flash-after=N   status 3 first in the reply to query N (N >= 1)
//   silent          never replies
//   bad-header      replies with a wrong header byte
//   wrong-status    reports a written flash as 03 00 00
//   absent          no Pelmark is present
//   unplug-after=M  vanishes after taking M reports
//   refuse-writes   refuses every report
//   report-ms=T     each report takes T ms
//   pace-us=N       each report takes N µs (1000: a full-speed interrupt endpoint)
//   pause-after=M:T takes no report for T ms once it has taken M
//   report-bytes=L  input and output reports of L bytes, report ID byte included
//   other-ids       another device, with other IDs, is enumerated first
// or alone:
//   replay=FILE     one Pelmark that plays back the report log FILE (a path without commas)

#include "DeviceScript.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct Script {
    std::vector<DeviceScript> devices;  // in enumeration order
    std::optional<std::string> replay;  // the recording played back, in place of the devices
};

// False, with the reason in `error`, for an unknown key, a missing, needless or out-of-range value.
bool ParseScript(std::string_view text, Script& script, std::string& error);

}  // namespace sim
