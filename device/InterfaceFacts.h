#pragma once
// What the system tells of an interface that the host cannot open, for --list and the diagnosis.

#include "HidHost.h"

#include <optional>
#include <string>

struct InterfaceFacts {
    std::optional<win32::HidId> id;
    std::optional<win32::ReportLayout> layout;
};

// Why an interface does not open for reading and writing.
struct OpenRefusal {
    enum class Kind {
        Permission,     // the user may not open it
        InUse,          // another upload holds it
        HeldByProgram,  // another program has it open and shares it with no one
        Barred,         // its lock cannot be taken by anyone: the lock file does not open
        Other,
    };
    Kind kind = Kind::Other;
    std::string text;  // the system's words
};

// Whatever the system knows without opening the interface.
InterfaceFacts UnopenedFacts(const std::string& path);
OpenRefusal WhyNotOpened(const std::string& path);
// What to do about a Pelmark that does not open.
const char* OpenAdvice();
