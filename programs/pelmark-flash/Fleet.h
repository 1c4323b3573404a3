#pragma once
// --all: every Pelmark present when the run begins, each updated by a run of this program of its
// own (`--device PATH --json`), all at once, so that one Pelmark's fault cannot touch another's
// upload and each run holds its Pelmark as a single run does. On a terminal, a line per Pelmark
// redrawn in place; otherwise the runs' JSON lines, each with its "device". At the end a table of
// the results (a "pelmark" line each and a "summary" with --json); the exit status is the worst
// result, in the order of WorstStatus.

#include "CommandLine.h"
#include "Interfaces.h"

#include <vector>

// The worse of two exit statuses: a stop by Ctrl-C, a time-out, an internal error, a refused test
// image, a usage error, no Pelmark found, a log not written whole, success. Anything else counts as
// an internal error.
int WorseStatus(int a, int b);

// Runs one upload per Pelmark in `entries`; the exit status.
int RunFleet(const FlashOptions& options, const std::vector<InterfaceEntry>& entries);
