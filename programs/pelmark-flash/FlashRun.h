#pragma once
// One whole upload, told through the terminal view as it goes; the exit status it makes: the
// run's UploadResult, EXIT_CONFIG for a refusal of the test image.

#include "TerminalView.h"

#include <string>

// `devicePath`: the interface to upload into; empty: the first Pelmark, as the window takes.
int RunUpload(TerminalView& view, const std::string& devicePath);
