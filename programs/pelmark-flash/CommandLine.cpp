#include "CommandLine.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kSimulate = "--simulate";

enum class Option { Help, Version, List, Simulate, VirtualTime, Log, Device, Quiet, Json, AllowTestImage, All };

struct OptionName {
    Option option;
    std::string_view name;
    std::string_view shortName;
    bool takesValue;
};

constexpr OptionName kOptions[] = {
    {Option::Help, "--help", "-h", false},          {Option::Version, "--version", "-V", false},
    {Option::List, "--list", "", false},            {Option::Simulate, kSimulate, "", false},
    {Option::VirtualTime, "--virtual-time", "", false}, {Option::Log, "--log", "", true},
    {Option::Device, "--device", "", true},         {Option::Quiet, "--quiet", "-q", false},
    {Option::Json, "--json", "", false},            {Option::AllowTestImage, "--allow-test-image", "", false},
    {Option::All, "--all", "", false},
};

// Pairs that cannot both be given: what the first one does leaves the second nothing to do.
constexpr std::pair<Option, Option> kContradictions[] = {
    {Option::List, Option::Log},   {Option::List, Option::Quiet}, {Option::Quiet, Option::Json},
    {Option::List, Option::AllowTestImage}, {Option::All, Option::Device}, {Option::All, Option::List},
};

// Options that go with no other.
constexpr Option kAlone[] = {Option::Help, Option::Version};

std::string_view NameOf(Option option)
{
    return std::find_if(std::begin(kOptions), std::end(kOptions), [&](const OptionName& o) { return o.option == option; })
        ->name;
}

}  // namespace

bool ParseCommandLine(std::span<const char* const> args, FlashOptions& options, std::string& error)
{
    options = FlashOptions{};
    std::vector<Option> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const std::string_view name = arg.substr(0, arg.starts_with("--") ? arg.find('=') : std::string_view::npos);
        const auto known = std::find_if(std::begin(kOptions), std::end(kOptions), [&](const OptionName& o) {
            return o.name == name || (!o.shortName.empty() && o.shortName == arg);
        });
        if (known == std::end(kOptions)) {
            error = "unknown argument '" + std::string(arg) + "'";
            return false;
        }
        const Option option = known->option;
        if (std::find(given.begin(), given.end(), option) != given.end()) {
            error = std::string(known->name) + " is given twice";
            return false;
        }
        given.push_back(option);

        const bool inlineValue = name.size() < arg.size();
        if (inlineValue && !known->takesValue && option != Option::Simulate) {
            error = std::string(known->name) + " takes no value";
            return false;
        }
        std::string_view value;
        if (known->takesValue) {
            if (inlineValue)
                value = arg.substr(name.size() + 1);
            else if (i + 1 < args.size())
                value = args[++i];
            if (value.empty()) {
                error = std::string(known->name) + (option == Option::Log ? " needs a file name" : " needs a path");
                return false;
            }
        }

        switch (option) {
        case Option::Help:
            options.action = FlashAction::Help;
            break;
        case Option::Version:
            options.action = FlashAction::Version;
            break;
        case Option::List:
            options.action = FlashAction::List;
            break;
        case Option::VirtualTime:
            options.virtualTime = true;
            break;
        case Option::Log:
            options.logFile = value;
            break;
        case Option::Device:
            options.devicePath = value;
            break;
        case Option::Quiet:
            options.output = FlashOutput::Quiet;
            break;
        case Option::Json:
            options.output = FlashOutput::Json;
            break;
        case Option::AllowTestImage:
            options.allowTestImage = true;
            break;
        case Option::All:
            options.all = true;
            break;
        case Option::Simulate: {
            sim::Script script;
            std::string reason;
            if (!sim::ParseScript(inlineValue ? arg.substr(name.size() + 1) : "", script, reason)) {
                error = "--simulate: " + reason;
                return false;
            }
            options.simulate = std::move(script);
            options.simulateSpec = inlineValue ? arg.substr(name.size() + 1) : "";
            break;
        }
        }
    }

    const auto has = [&](Option option) { return std::find(given.begin(), given.end(), option) != given.end(); };
    for (const Option alone : kAlone) {
        if (has(alone) && given.size() > 1) {
            error = std::string(NameOf(alone)) + " goes alone";
            return false;
        }
    }
    for (const auto& [a, b] : kContradictions) {
        if (has(a) && has(b)) {
            error = std::string(NameOf(a)) + " and " + std::string(NameOf(b)) + " do not go together";
            return false;
        }
    }
    if (options.virtualTime && !options.simulate) {
        error = "--virtual-time needs --simulate";
        return false;
    }
    return true;
}
