/*
 * Turns the arguments into FlashOptions in one pass, then checks the combinations that can be
 * judged only when all of them are known. The options are reset first, so nothing of an earlier
 * call remains; after a false return they may be partly filled.
 */
#include "CommandLine.h"

#include <string_view>

namespace {

constexpr std::string_view kSimulate = "--simulate";

}  // namespace

bool ParseCommandLine(std::span<const char* const> args, FlashOptions& options, std::string& error)
{
    options = FlashOptions{};
    // Counted because a later action overwrites an earlier one; even "--list --list" counts 2 and
    // is refused.
    int actions = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help") {
            options.action = FlashAction::Help;
            ++actions;
        } else if (arg == "--version") {
            options.action = FlashAction::Version;
            ++actions;
        } else if (arg == "--list") {
            options.action = FlashAction::List;
            ++actions;
        } else if (arg == "--allow-test-image") {
            options.allowTestImage = true;
        } else if (arg == "--virtual-time") {
            options.virtualTime = true;
        } else if (arg == "--log") {
            // The next argument is taken as the name whatever it looks like: "--log --list" logs
            // to a file called "--list".
            if (i + 1 == args.size() || std::string_view(args[i + 1]).empty()) {
                error = "--log needs a file name";
                return false;
            }
            options.logFile = args[++i];
        } else if (arg == kSimulate || arg.starts_with(std::string(kSimulate) + "=")) {
            if (options.simulate) {
                error = "--simulate given twice";
                return false;
            }
            // The name has 10 characters, so "--simulate=silent" yields "silent" from position 11.
            // For "--simulate=" position 11 is the end of the text, which substr still accepts.
            const std::string_view spec = arg.size() > kSimulate.size() ? arg.substr(kSimulate.size() + 1) : "";
            sim::Script script;
            std::string reason;
            if (!sim::ParseScript(spec, script, reason)) {
                error = "--simulate: " + reason;
                return false;
            }
            options.simulate = std::move(script);
        } else {
            error = "unknown argument '" + std::string(arg) + "'";
            return false;
        }
    }
    if (actions > 1) {
        error = "--list, --version and --help go alone";
        return false;
    }
    // Checked after the loop so that the two options may come in either order.
    if (options.virtualTime && !options.simulate) {
        error = "--virtual-time needs --simulate";
        return false;
    }
    return true;
}
