/*
 * Goes through the paths the current HID host enumerates and opens each one in turn.
 * ListInterfaces prints a line for every path and falls back on UnopenedFacts where the open
 * fails; ReportHeldPelmarks speaks only of Pelmarks that open but are held elsewhere. Both learn
 * of a holder through HeldText, which needs an open connection.
 */
#include "InterfaceList.h"

#include "FlashTexts.h"
#include "HidDevice.h"

#include "HidHost.h"
#include "InterfaceFacts.h"

#include <string>
#include <vector>

namespace {

// An unknown identity counts as no Pelmark.
bool IsPelmark(const std::optional<win32::HidId>& id)
{
    return id && id->vendor == UPLOAD_VENDOR_ID && id->product == UPLOAD_PRODUCT_ID;
}

// "in use by another upload (pid N)" when another connection holds the interface; nothing when
// this one can take it.
std::optional<std::string> HeldText(win32::HidConnection& connection)
{
    // The test is an attempt to claim, not a mere query, so it acts on the connection passed in.
    if (connection.Claim())
        return std::nullopt;
    std::string text = IN_USE_TEXT;
    // The holder may be unknown even though the claim failed; the text then goes without a pid.
    if (const auto holder = connection.Holder()) {
        text += " (pid ";
        text += std::to_string(*holder);
        text += ")";
    }
    return text;
}

}  // namespace

void ReportHeldPelmarks(std::FILE* err)
{
    const auto host = win32::CurrentHidHost();
    for (const std::string& path : host->Enumerate()) {
        const auto connection = host->Open(path);
        // The null check has to come first, since Id is asked of the connection itself.
        if (!connection || !IsPelmark(connection->Id()))
            continue;
        if (const auto held = HeldText(*connection))
            std::fprintf(err, "%s: the Pelmark at %s is %s\n", PROGRAM_NAME, path.c_str(), held->c_str());
    }
}

void ListInterfaces(std::FILE* out)
{
    const auto host = win32::CurrentHidHost();
    const std::vector<std::string> paths = host->Enumerate();
    if (paths.empty())
        std::fprintf(out, "No HID interfaces present.\n");
    for (const std::string& path : paths) {
        InterfaceFacts facts;
        const auto connection = host->Open(path);
        if (connection) {
            facts.id = connection->Id();
            facts.layout = connection->Layout();
        } else {
            // Either fact may still be unset after this, and is then printed as question marks.
            facts = UnopenedFacts(path);
        }
        std::fprintf(out, "%s", path.c_str());
        // Padded to four hex digits: 0x1a2 is shown as 01a2.
        if (facts.id)
            std::fprintf(out, "  vendor %04x product %04x", facts.id->vendor, facts.id->product);
        else
            std::fprintf(out, "  vendor ? product ?");
        if (facts.layout)
            std::fprintf(out, "  input %u output %u", facts.layout->inputBytes, facts.layout->outputBytes);
        else
            std::fprintf(out, "  input ? output ?");
        std::fprintf(out, "  read/write %s\n", connection ? "yes" : "no");

        // An interface whose identity could not be learned gets neither of the notes below, even
        // when it did not open.
        const bool pelmark = IsPelmark(facts.id);
        if (pelmark && connection) {
            if (const auto held = HeldText(*connection))
                std::fprintf(out, "    this Pelmark is %s\n", held->c_str());
        }
        if (pelmark && !connection) {
            std::fprintf(out, "    this Pelmark cannot be opened: %s\n", WhyNotOpened(path).c_str());
            std::fputs(OpenAdvice(), out);
        }
    }
}
