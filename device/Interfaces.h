#pragma once
// The HID interfaces present, as a look before or after a run sees them: which are Pelmarks,
// which of those an upload could use, and which one a run would take.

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

// Each present interface of `host`, opened for a moment to read what it is; with `askHolder`, a
// Pelmark's claim is looked at too, to tell whether another upload holds it or nothing can.
std::vector<InterfaceEntry> SurveyInterfaces(win32::HidHost& host, bool askHolder);

std::size_t CountPelmarks(const std::vector<InterfaceEntry>& entries);

// The Pelmark a run would take: the one at `devicePath`, or without a path the only Pelmark
// present; nothing when that one is not usable, or when several are present and no path says
// which.
const InterfaceEntry* ChosenPelmark(const std::vector<InterfaceEntry>& entries, const std::string& devicePath);
