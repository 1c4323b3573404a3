#pragma once
// What pelmark-flash is asked to do, from its arguments.

#include "Script.h"

#include <optional>
#include <span>
#include <string>

enum class FlashAction { Upload, List, Version, Help };

// How a run talks: the usual lines, the result line alone, or one JSON object per line.
enum class FlashOutput { Normal, Quiet, Json };

struct FlashOptions {
    FlashAction action = FlashAction::Upload;
    std::optional<sim::Script> simulate;  // the simulated devices, in place of the real host
    std::string simulateSpec;             // as given, for the runs that --all starts
    bool virtualTime = false;
    std::string logFile;     // empty: no log
    std::string devicePath;  // empty: the one Pelmark present
    bool all = false;        // every Pelmark present, each by a run of its own
    FlashOutput output = FlashOutput::Normal;
    bool allowTestImage = false;  // a test-image build may write into a Pelmark on the system's host
};

// False, with the reason in `error` (one line), for a usage error: an unknown, repeated or
// contradictory option, or a missing value.
bool ParseCommandLine(std::span<const char* const> args, FlashOptions& options, std::string& error);
