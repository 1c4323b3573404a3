#include "InterfaceList.h"

#include "DeviceText.h"
#include "FlashTexts.h"
#include "Json.h"

#include <algorithm>

#include <string>
#include <vector>

namespace {

std::string Hex4(std::uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value);
    return text;
}

void ListAsJson(std::FILE* out, const std::vector<InterfaceEntry>& entries, const InterfaceEntry* chosen)
{
    for (const InterfaceEntry& entry : entries) {
        JsonLine line;
        line.Add("event", "interface").Add("path", entry.path);
        if (entry.id)
            line.Add("vendor", Hex4(entry.id->vendor)).Add("product", Hex4(entry.id->product));
        line.Add("serial", entry.place.serial).Add("physical", entry.place.physical).Add("opens", entry.opens);
        line.Add("pelmark", entry.IsPelmark()).Add("chosen", &entry == chosen);
        std::fputs(line.Text().c_str(), out);
    }
}

}  // namespace

bool ListInterfaces(std::FILE* out, const std::vector<InterfaceEntry>& entries, const std::string& devicePath, bool json)
{
    const InterfaceEntry* chosen = ChosenPelmark(entries, devicePath);
    const bool usable = std::any_of(entries.begin(), entries.end(), [](const InterfaceEntry& e) { return e.Usable(); });
    if (json) {
        ListAsJson(out, entries, chosen);
        return usable;
    }
    if (entries.empty())
        std::fprintf(out, "No HID interfaces present.\n");
    for (const InterfaceEntry& entry : entries) {
        std::fprintf(out, "%s", entry.path.c_str());
        if (entry.id)
            std::fprintf(out, "  vendor %04x product %04x", entry.id->vendor, entry.id->product);
        else
            std::fprintf(out, "  vendor ? product ?");
        if (entry.layout)
            std::fprintf(out, "  input %u output %u", entry.layout->inputBytes, entry.layout->outputBytes);
        else
            std::fprintf(out, "  input ? output ?");
        std::fprintf(out, "  read/write %s  serial %s  phys %s%s\n", entry.opens ? "yes" : "no",
                     DeviceText(entry.place.serial).c_str(), DeviceText(entry.place.physical).c_str(),
                     &entry == chosen ? "  (a run uses this one)" : "");

        if (entry.held)
            std::fprintf(out, entry.refusal.kind == OpenRefusal::Kind::Barred ? "    this Pelmark cannot be claimed: %s\n"
                                                                              : "    this Pelmark is %s\n",
                         entry.refusal.text.c_str());
        if (entry.IsPelmark() && !entry.opens) {
            std::fprintf(out, "    this Pelmark cannot be opened: %s\n", entry.refusal.text.c_str());
            std::fputs(OpenAdvice(), out);
        }
    }
    if (devicePath.empty() && CountPelmarks(entries) > 1)
        std::fprintf(out, "More than one Pelmark is present: a run needs --device PATH.\n");
    return usable;
}

void ListPelmarks(std::FILE* out, const std::vector<InterfaceEntry>& entries)
{
    for (const InterfaceEntry& entry : entries) {
        if (entry.IsPelmark())
            std::fprintf(out, "  %s  serial %s\n", entry.path.c_str(), DeviceText(entry.place.serial).c_str());
    }
}
