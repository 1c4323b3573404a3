#pragma once
// A scenario of simulated devices, written as text for command lines: comma-separated keys, each
// one a flag or key=value, each given once. The keys shape every Pelmark:
//   flash-after=N     status 3 first in the reply to query N (1..1000)
//   silent            never replies
//   bad-header        replies with a wrong header byte
//   wrong-status      reports a written flash as 03 00 00
//   unplug-after=M    vanishes after taking M reports (0..1000000)
//   refuse-writes     refuses every report
//   stall-after=M     takes no report after M; each write is given up after 5 s
//   pause-after=M:MS  takes nothing for MS ms (1..60000) after report M, then goes on
//   report-ms=T       each report takes T ms (0..60000)
//   pace-us=N         each report takes N µs (1000: a full-speed interrupt endpoint)
//   report-bytes=L    input and output reports of L bytes, report ID byte included
// pelmarkK:KEY gives KEY to the K-th Pelmark alone, in place of the same key for every one. The
// scenario:
//   pelmarks=N        N Pelmarks (1..16), with distinct serials and physical paths
//   absent            no Pelmark is present
//   other-ids         another device, with other IDs, is enumerated first
// or alone, with no other key:
//   replay=FILE       one Pelmark that plays back the report log FILE (a path without commas)
// Contradictory keys (silent with a reply's keys, refuse-writes with stall-after, report-ms with
// pace-us) are refused.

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

// False, with the reason in `error`, for an unknown, repeated or contradictory key, or a missing,
// needless or out-of-range value.
bool ParseScript(std::string_view text, Script& script, std::string& error);

}  // namespace sim
