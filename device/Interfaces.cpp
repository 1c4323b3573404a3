/*
 * Takes a snapshot of the HID interfaces present and answers questions on it. SurveyInterfaces
 * opens each path for a moment, or falls back on what the system tells of one that does not open;
 * the other functions work on its entries and touch no device, so their answers age with it.
 */
#include "Interfaces.h"

#include "DiagnosisTexts.h"
#include "HidDevice.h"

#include <algorithm>

bool InterfaceEntry::IsPelmark() const
{
    return id && IsPelmarkId(id->vendor, id->product);
}

bool InterfaceEntry::ReportsTooShort() const
{
    // Unknown lengths do not count as too short; 12 input and 38 output bytes are just enough.
    return layout && !ReportsCarryUpload(layout->inputBytes, layout->outputBytes);
}

std::size_t CountPelmarks(const std::vector<InterfaceEntry>& entries)
{
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](const InterfaceEntry& e) { return e.IsPelmark(); }));
}

const InterfaceEntry* ChosenPelmark(const std::vector<InterfaceEntry>& entries, const std::string& devicePath)
{
    // The result points into entries, so it lasts no longer than the vector stays unchanged.
    const InterfaceEntry* chosen = nullptr;
    if (!devicePath.empty()) {
        const auto at = std::find_if(entries.begin(), entries.end(), [&](const InterfaceEntry& e) { return e.path == devicePath; });
        chosen = at == entries.end() ? nullptr : &*at;
    } else if (CountPelmarks(entries) == 1) {
        // Unusable Pelmarks count too: with two attached and one held, nothing is chosen unless a
        // path is given.
        chosen = &*std::find_if(entries.begin(), entries.end(), [](const InterfaceEntry& e) { return e.IsPelmark(); });
    }
    return chosen && chosen->Usable() ? chosen : nullptr;
}

std::vector<InterfaceEntry> SurveyInterfaces(win32::HidHost& host, bool askHolder)
{
    std::vector<InterfaceEntry> entries;
    for (const std::string& path : host.Enumerate()) {
        InterfaceEntry entry;
        entry.path = path;
        entry.place = host.Place(path);
        if (const auto connection = host.Open(path)) {
            entry.opens = true;
            if (const auto place = connection->Place())
                entry.place = *place;
            entry.id = connection->Id();
            entry.layout = connection->Layout();
            if (askHolder && entry.IsPelmark()) {
                const win32::HidConnection::ClaimView claim = connection->LookAtClaim();
                // A lock that nobody can take also marks the entry held, which makes Usable false.
                entry.held = claim.held || !claim.barrier.empty();
                if (claim.held) {
                    entry.refusal = {OpenRefusal::Kind::InUse, IN_USE_TEXT};
                    if (claim.holder) {
                        entry.refusal.text += " (pid ";
                        entry.refusal.text += std::to_string(*claim.holder);
                        entry.refusal.text += ")";
                    }
                } else if (!claim.barrier.empty()) {
                    entry.refusal = {OpenRefusal::Kind::Barred, claim.barrier};
                }
            }
        } else {
            // The identity must be filled in first, as a refusal is looked up for Pelmarks only.
            const InterfaceFacts facts = UnopenedFacts(path);
            entry.id = facts.id;
            entry.layout = facts.layout;
            if (entry.IsPelmark())
                entry.refusal = WhyNotOpened(path);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}
