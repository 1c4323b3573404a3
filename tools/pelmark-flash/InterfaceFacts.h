#pragma once
// What the system tells of an interface that the host cannot open, for --list.

#include "HidHost.h"

#include <optional>
#include <string>

struct InterfaceFacts {
    std::optional<win32::HidId> id;
    std::optional<win32::ReportLayout> layout;
};

// Whatever the system knows without opening the interface.
InterfaceFacts UnopenedFacts(const std::string& path);
// Why the interface does not open for reading and writing.
std::string WhyNotOpened(const std::string& path);
// What to do about a Pelmark that does not open.
const char* OpenAdvice();
