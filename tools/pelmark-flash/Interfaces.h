#pragma once
// The HID interfaces present, as pelmark-flash sees them before a run: which are Pelmarks, which
// of those an upload could use, and which one a run would take.

#include "InterfaceFacts.h"

#include <string>
#include <vector>

struct InterfaceEntry {
    std::string path;
    std::optional<win32::HidId> id;
    std::optional<win32::ReportLayout> layout;
    win32::InterfacePlace place;
    bool opens = false;
    bool held = false;    // a Pelmark that opens, but another upload holds it
    OpenRefusal refusal;  // for a Pelmark that does not open, or is held

    bool IsPelmark() const;
    // Its reports cannot carry the longest message or a whole reply: the slot passes it over.
    bool ReportsTooShort() const;
    bool Usable() const { return IsPelmark() && opens && !held && !ReportsTooShort(); }
};

std::size_t CountPelmarks(const std::vector<InterfaceEntry>& entries);

// The Pelmark a run would take: the one at `devicePath`, or without a path the only Pelmark
// present; nothing when that one is not usable, or when several are present and no path says
// which.
const InterfaceEntry* ChosenPelmark(const std::vector<InterfaceEntry>& entries, const std::string& devicePath);
