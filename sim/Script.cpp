#include "Script.h"

#include <charconv>
#include <limits>

namespace sim {

namespace {

constexpr char kSeparator = ',';
constexpr char kAssign = '=';
constexpr unsigned kAny = std::numeric_limits<unsigned>::max();

struct Options {
    DeviceScript pelmark;
    bool absent = false;
    bool otherIds = false;
};

struct FlagKey {
    std::string_view key;
    void (*apply)(Options&);
};

struct NumberKey {
    std::string_view key;
    unsigned minimum;
    unsigned maximum;
    void (*apply)(Options&, unsigned);
};

// key=A:B
struct PairKey {
    std::string_view key;
    void (*apply)(Options&, unsigned, unsigned);
};

constexpr char kPairSeparator = ':';

// The recording shapes the whole device, so it takes no other key beside it.
constexpr std::string_view kReplayKey = "replay";

constexpr FlagKey kFlags[] = {
    {"silent", [](Options& o) { o.pelmark.silent = true; }},
    {"bad-header", [](Options& o) { o.pelmark.badHeader = true; }},
    {"wrong-status", [](Options& o) { o.pelmark.wrongStatus = true; }},
    {"absent", [](Options& o) { o.absent = true; }},
    {"refuse-writes", [](Options& o) { o.pelmark.refuseWritesAfter = 0; }},
    {"other-ids", [](Options& o) { o.otherIds = true; }},
};

constexpr NumberKey kNumbers[] = {
    {"flash-after", 1, kAny, [](Options& o, unsigned n) { o.pelmark.flashAfterQueries = n; }},
    {"unplug-after", 0, kAny, [](Options& o, unsigned n) { o.pelmark.unplugAfter = n; }},
    {"report-ms", 0, kAny, [](Options& o, unsigned n) { o.pelmark.reportTime = std::chrono::milliseconds(n); }},
    {"pace-us", 0, kAny, [](Options& o, unsigned n) { o.pelmark.reportTime = std::chrono::microseconds(n); }},
    {"report-bytes", kMinReportBytes, kMaxReportBytes,
     [](Options& o, unsigned n) { o.pelmark.inputReportBytes = o.pelmark.outputReportBytes = static_cast<std::uint16_t>(n); }},
};

constexpr PairKey kPairs[] = {
    {"pause-after", [](Options& o, unsigned m, unsigned t) {
         o.pelmark.pauseAfter = m;
         o.pelmark.pauseTime = std::chrono::milliseconds(t);
     }},
};

bool ParseNumber(std::string_view text, unsigned& n)
{
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), n);
    return !text.empty() && failure == std::errc{} && end == text.data() + text.size();
}

std::string_view Trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string_view KeyOf(std::string_view item) { return Trim(item.substr(0, item.find(kAssign))); }

bool ApplyReplay(std::string_view item, std::optional<std::string>& replay, std::string& error)
{
    const std::size_t assign = item.find(kAssign);
    const std::string_view path = assign == std::string_view::npos ? std::string_view{} : Trim(item.substr(assign + 1));
    if (path.empty()) {
        error = std::string(kReplayKey) + " takes a file name";
        return false;
    }
    replay = std::string(path);
    return true;
}

bool ApplyItem(std::string_view item, Options& options, std::string& error)
{
    const std::size_t assign = item.find(kAssign);
    const std::string_view key = Trim(item.substr(0, assign));
    const bool hasValue = assign != std::string_view::npos;
    const std::string_view value = hasValue ? Trim(item.substr(assign + 1)) : std::string_view{};

    for (const FlagKey& flag : kFlags) {
        if (flag.key != key)
            continue;
        if (hasValue) {
            error = std::string(key) + " takes no value";
            return false;
        }
        flag.apply(options);
        return true;
    }
    for (const NumberKey& number : kNumbers) {
        if (number.key != key)
            continue;
        unsigned n = 0;
        if (!ParseNumber(value, n) || n < number.minimum || n > number.maximum) {
            error = std::string(key) + " takes a whole number from " + std::to_string(number.minimum) + " to " +
                    std::to_string(number.maximum) + ", not '" + std::string(value) + "'";
            return false;
        }
        number.apply(options, n);
        return true;
    }
    for (const PairKey& pair : kPairs) {
        if (pair.key != key)
            continue;
        const std::size_t separator = value.find(kPairSeparator);
        unsigned first = 0;
        unsigned second = 0;
        if (separator == std::string_view::npos || !ParseNumber(value.substr(0, separator), first) ||
            !ParseNumber(value.substr(separator + 1), second)) {
            error = std::string(key) + " takes two whole numbers as M:T, not '" + std::string(value) + "'";
            return false;
        }
        pair.apply(options, first, second);
        return true;
    }
    error = "unknown key '" + std::string(key) + "'";
    return false;
}

}  // namespace

bool ParseScript(std::string_view text, Script& script, std::string& error)
{
    Options options;
    std::optional<std::string> replay;
    std::size_t items = 0;
    while (!text.empty()) {
        const std::size_t comma = text.find(kSeparator);
        const std::string_view item = Trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (item.empty())
            continue;
        ++items;
        if (KeyOf(item) == kReplayKey ? !ApplyReplay(item, replay, error) : !ApplyItem(item, options, error))
            return false;
    }
    if (replay && items > 1) {
        error = std::string(kReplayKey) + "=FILE goes alone: the recording shapes the device";
        return false;
    }

    script.devices.clear();
    script.replay = replay;
    if (replay)
        return true;
    if (options.otherIds) {
        DeviceScript other;
        other.productId = kOtherProductId;
        script.devices.push_back(other);
    }
    if (!options.absent)
        script.devices.push_back(options.pelmark);
    return true;
}

}  // namespace sim
