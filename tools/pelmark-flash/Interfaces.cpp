/*
 * Answers questions about entries gathered beforehand and opens nothing itself. ChosenPelmark
 * returns a pointer into the caller's vector, so it holds only while that vector is left
 * unchanged.
 */
#include "Interfaces.h"

#include "HidDevice.h"

#include <algorithm>

bool InterfaceEntry::IsPelmark() const
{
    return id && id->vendor == UPLOAD_VENDOR_ID && id->product == UPLOAD_PRODUCT_ID;
}

bool InterfaceEntry::ReportsTooShort() const
{
    // An unknown layout does not count as too short.
    return layout && (layout->outputBytes < HID_MIN_OUTPUT_REPORT_BYTES || layout->inputBytes < HID_MIN_INPUT_REPORT_BYTES);
}

std::size_t CountPelmarks(const std::vector<InterfaceEntry>& entries)
{
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](const InterfaceEntry& e) { return e.IsPelmark(); }));
}

const InterfaceEntry* ChosenPelmark(const std::vector<InterfaceEntry>& entries, const std::string& devicePath)
{
    const InterfaceEntry* chosen = nullptr;
    if (!devicePath.empty()) {
        const auto at = std::find_if(entries.begin(), entries.end(), [&](const InterfaceEntry& e) { return e.path == devicePath; });
        chosen = at == entries.end() ? nullptr : &*at;
    } else if (CountPelmarks(entries) == 1) {
        // The count of 1 guarantees a match, so the end needs no check. Held or unopenable
        // Pelmarks count too: one free and one held make 2, and nothing is chosen.
        chosen = &*std::find_if(entries.begin(), entries.end(), [](const InterfaceEntry& e) { return e.IsPelmark(); });
    }
    return chosen && chosen->Usable() ? chosen : nullptr;
}
