#pragma once
// What pelmark-flash is asked to do, from its arguments.

#include "Script.h"

#include <optional>
#include <span>
#include <string>

enum class FlashAction { Upload, List, Version, Help };

struct FlashOptions {
    FlashAction action = FlashAction::Upload;
    std::optional<sim::Script> simulate;  // the simulated devices, in place of the real host
    bool virtualTime = false;
    std::string logFile;  // empty: no log
    bool allowTestImage = false;  // a test-image build may write into a Pelmark on the system's host
};

// False, with the reason in `error`, for a usage error.
bool ParseCommandLine(std::span<const char* const> args, FlashOptions& options, std::string& error);
