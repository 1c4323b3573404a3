/*
 * Prints one line for each enumerated HID interface, with facts from the connection where it opens
 * and from the system where it does not, and adds a reason and advice below a Pelmark that stays
 * closed. It asks the current host, so simulated devices are listed in the same way once their
 * host is installed.
 */
#include "InterfaceList.h"

#include "FlashTexts.h"
#include "HidDevice.h"

#include "HidHost.h"
#include "InterfaceFacts.h"

#include <string>
#include <vector>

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
            facts = UnopenedFacts(path);
        }
        std::fprintf(out, "%s", path.c_str());
        // Identity and layout are optional independently of each other; a question mark stands for
        // what is unknown.
        if (facts.id)
            std::fprintf(out, "  vendor %04x product %04x", facts.id->vendor, facts.id->product);
        else
            std::fprintf(out, "  vendor ? product ?");
        if (facts.layout)
            std::fprintf(out, "  input %u output %u", facts.layout->inputBytes, facts.layout->outputBytes);
        else
            std::fprintf(out, "  input ? output ?");
        std::fprintf(out, "  read/write %s\n", connection ? "yes" : "no");

        const bool pelmark = facts.id && facts.id->vendor == UPLOAD_VENDOR_ID && facts.id->product == UPLOAD_PRODUCT_ID;
        if (pelmark && !connection) {
            std::fprintf(out, "    this Pelmark cannot be opened: %s\n", WhyNotOpened(path).c_str());
            std::fputs(OpenAdvice(), out);
        }
    }
}
