#include "Script.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace sim {

namespace {

constexpr char kSeparator = ',';
constexpr char kAssign = '=';
constexpr char kPauseSeparator = ':';
constexpr std::string_view kPelmarkPrefix = "pelmark";
constexpr char kTargetEnd = ':';
// Bounds a real Pelmark could show: a whole image is some 20,000 reports, a report that takes a
// minute is already a dead link, and a poll cycle ends after 27 queries.
constexpr unsigned kMaxReports = 1'000'000;
constexpr unsigned kMaxMilliseconds = 60'000;
constexpr unsigned kMaxMicroseconds = kMaxMilliseconds * 1'000;
constexpr unsigned kMaxQueries = 1'000;
constexpr unsigned kMaxPelmarks = 16;

// What one key does to one simulated Pelmark: a flag takes no value, a number one, a pair two
// (written A:B).
enum class Shape { Flag, Number, Pair };

struct DeviceKey {
    std::string_view key;
    Shape shape;
    unsigned minimum;
    unsigned maximum;
    // The second number of a pair.
    unsigned secondMinimum;
    unsigned secondMaximum;
    void (*apply)(DeviceScript&, unsigned, unsigned);
};

constexpr DeviceKey kDeviceKeys[] = {
    {"silent", Shape::Flag, 0, 0, 0, 0, [](DeviceScript& d, unsigned, unsigned) { d.silent = true; }},
    {"bad-header", Shape::Flag, 0, 0, 0, 0, [](DeviceScript& d, unsigned, unsigned) { d.badHeader = true; }},
    {"wrong-status", Shape::Flag, 0, 0, 0, 0, [](DeviceScript& d, unsigned, unsigned) { d.wrongStatus = true; }},
    {"refuse-writes", Shape::Flag, 0, 0, 0, 0, [](DeviceScript& d, unsigned, unsigned) { d.refuseWritesAfter = 0; }},
    {"flash-after", Shape::Number, 1, kMaxQueries, 0, 0,
     [](DeviceScript& d, unsigned n, unsigned) { d.flashAfterQueries = n; }},
    {"unplug-after", Shape::Number, 0, kMaxReports, 0, 0,
     [](DeviceScript& d, unsigned n, unsigned) { d.unplugAfter = n; }},
    {"stall-after", Shape::Number, 0, kMaxReports, 0, 0,
     [](DeviceScript& d, unsigned n, unsigned) { d.stallWritesAfter = n; }},
    {"pause-after", Shape::Pair, 0, kMaxReports, 1, kMaxMilliseconds,
     [](DeviceScript& d, unsigned n, unsigned ms) {
         d.pauseAfter = n;
         d.pauseTime = std::chrono::milliseconds(ms);
     }},
    {"report-ms", Shape::Number, 0, kMaxMilliseconds, 0, 0,
     [](DeviceScript& d, unsigned n, unsigned) { d.reportTime = std::chrono::milliseconds(n); }},
    {"pace-us", Shape::Number, 0, kMaxMicroseconds, 0, 0,
     [](DeviceScript& d, unsigned n, unsigned) { d.reportTime = std::chrono::microseconds(n); }},
    {"report-bytes", Shape::Number, kMinReportBytes, kMaxReportBytes, 0, 0,
     [](DeviceScript& d, unsigned n, unsigned) {
         d.inputReportBytes = d.outputReportBytes = static_cast<std::uint16_t>(n);
     }},
};

// Keys that shape the whole scenario rather than one Pelmark.
constexpr std::string_view kAbsent = "absent";
constexpr std::string_view kOtherIds = "other-ids";
constexpr std::string_view kPelmarks = "pelmarks";
// The recording shapes the whole device, so it takes no other key beside it.
constexpr std::string_view kReplay = "replay";

// Pairs of keys that cannot both hold for one Pelmark.
constexpr std::pair<std::string_view, std::string_view> kContradictions[] = {
    {"silent", "bad-header"},      {"silent", "wrong-status"},  {"silent", "flash-after"},
    {"bad-header", "wrong-status"}, {"refuse-writes", "stall-after"}, {"refuse-writes", "pause-after"},
    {"report-ms", "pace-us"},
};

struct Item {
    unsigned target = 0;  // 0: every Pelmark; K: the K-th only
    std::string_view key;
    const DeviceKey* device = nullptr;
    unsigned first = 0;
    unsigned second = 0;
};

// The result is a view into `s`, so it lives no longer than the text. Once a first non-blank is
// found, a last one exists too.
std::string_view Trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool ParseNumber(std::string_view text, unsigned minimum, unsigned maximum, unsigned& n)
{
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), n);
    return !text.empty() && failure == std::errc{} && end == text.data() + text.size() && n >= minimum &&
           n <= maximum;
}

std::string Range(unsigned minimum, unsigned maximum)
{
    std::string range = "a whole number from ";
    range += std::to_string(minimum);
    range += " to ";
    range += std::to_string(maximum);
    return range;
}

std::string Named(unsigned target, std::string_view key)
{
    std::string name;
    if (target != 0) {
        name = kPelmarkPrefix;
        name += std::to_string(target);
        name += kTargetEnd;
    }
    name += key;
    return name;
}

// "pelmarkK:" in front of a key: K, and the key after it.
bool SplitTarget(std::string_view& key, unsigned& target, std::string& error)
{
    if (!key.starts_with(kPelmarkPrefix) || key.size() == kPelmarkPrefix.size() ||
        key[kPelmarkPrefix.size()] < '0' || key[kPelmarkPrefix.size()] > '9')
        return true;
    const std::size_t end = key.find(kTargetEnd);
    const std::string_view number = key.substr(kPelmarkPrefix.size(), end - kPelmarkPrefix.size());
    if (end == std::string_view::npos || !ParseNumber(number, 1, kMaxPelmarks, target)) {
        error = "pelmarkK:KEY takes K as ";
        error += Range(1, kMaxPelmarks);
        error += ", not '";
        error += key;
        error += "'";
        return false;
    }
    key = Trim(key.substr(end + 1));
    return true;
}

bool ParseValue(const Item& item, std::string_view value, bool hasValue, Item& parsed, std::string& error)
{
    const DeviceKey& key = *item.device;
    const std::string name = Named(item.target, key.key);
    switch (key.shape) {
    case Shape::Flag:
        if (hasValue) {
            error = name + " takes no value";
            return false;
        }
        return true;
    case Shape::Number:
        if (ParseNumber(value, key.minimum, key.maximum, parsed.first))
            return true;
        error = name + " takes " + Range(key.minimum, key.maximum);
        break;
    case Shape::Pair: {
        const std::size_t colon = value.find(kPauseSeparator);
        if (colon != std::string_view::npos &&
            ParseNumber(value.substr(0, colon), key.minimum, key.maximum, parsed.first) &&
            ParseNumber(value.substr(colon + 1), key.secondMinimum, key.secondMaximum, parsed.second))
            return true;
        error = name + " takes M:MS, M " + Range(key.minimum, key.maximum) + " and MS " +
                Range(key.secondMinimum, key.secondMaximum);
        break;
    }
    }
    error += ", not '";
    error += value;
    error += "'";
    return false;
}

struct Scenario {
    std::vector<Item> items;
    bool absent = false;
    bool otherIds = false;
    unsigned pelmarks = 1;
    bool pelmarksGiven = false;
    std::optional<std::string> replay;
    bool othersGiven = false;  // any key but replay
};

bool ReadItem(std::string_view text, Scenario& scenario, std::string& error)
{
    const std::size_t assign = text.find(kAssign);
    std::string_view key = Trim(text.substr(0, assign));
    const bool hasValue = assign != std::string_view::npos;
    const std::string_view value = hasValue ? Trim(text.substr(assign + 1)) : std::string_view{};

    Item item;
    if (!SplitTarget(key, item.target, error))
        return false;
    item.key = key;

    if (key == kReplay) {
        if (item.target != 0) {
            error = std::string(key) + " is for the whole scenario, not for one Pelmark";
            return false;
        }
        if (scenario.replay) {
            error = std::string(key) + " is given twice";
            return false;
        }
        if (value.empty()) {
            error = std::string(key) + " takes a file name";
            return false;
        }
        scenario.replay = std::string(value);
        return true;
    }
    scenario.othersGiven = true;

    const bool whole = key == kAbsent || key == kOtherIds || key == kPelmarks;
    if (whole) {
        if (item.target != 0) {
            error = std::string(key) + " is for the whole scenario, not for one Pelmark";
            return false;
        }
        bool& given = key == kAbsent ? scenario.absent : key == kOtherIds ? scenario.otherIds : scenario.pelmarksGiven;
        if (given) {
            error = std::string(key) + " is given twice";
            return false;
        }
        given = true;
        if (key != kPelmarks) {
            if (hasValue) {
                error = std::string(key) + " takes no value";
                return false;
            }
            return true;
        }
        if (!ParseNumber(value, 1, kMaxPelmarks, scenario.pelmarks)) {
            error = "pelmarks takes " + Range(1, kMaxPelmarks) + ", not '" + std::string(value) + "'";
            return false;
        }
        return true;
    }

    const auto found = std::find_if(std::begin(kDeviceKeys), std::end(kDeviceKeys),
                                    [&](const DeviceKey& k) { return k.key == key; });
    if (found == std::end(kDeviceKeys)) {
        error = "unknown key '" + std::string(key) + "'";
        return false;
    }
    item.device = found;
    for (const Item& earlier : scenario.items) {
        if (earlier.target == item.target && earlier.key == item.key) {
            error = Named(item.target, key) + " is given twice";
            return false;
        }
    }
    if (!ParseValue(item, value, hasValue, item, error))
        return false;
    scenario.items.push_back(item);
    return true;
}

// The items that shape Pelmark `k` (1-based): its own, and those for every Pelmark that it does
// not give itself.
std::vector<const Item*> ItemsOf(const Scenario& scenario, unsigned k)
{
    std::vector<const Item*> items;
    for (const Item& item : scenario.items) {
        if (item.target == k)
            items.push_back(&item);
    }
    for (const Item& item : scenario.items) {
        const bool overridden = std::any_of(items.begin(), items.end(), [&](const Item* own) {
            return own->target != 0 && own->key == item.key;
        });
        if (item.target == 0 && !overridden)
            items.push_back(&item);
    }
    return items;
}

bool CheckScenario(const Scenario& scenario, std::string& error)
{
    if (scenario.replay && scenario.othersGiven) {
        error = std::string(kReplay) + "=FILE goes alone: the recording shapes the device";
        return false;
    }
    if (scenario.absent && (scenario.pelmarksGiven || !scenario.items.empty())) {
        error = "absent leaves no Pelmark: it goes with no other key but other-ids";
        return false;
    }
    for (const Item& item : scenario.items) {
        if (item.target > scenario.pelmarks) {
            error = Named(item.target, item.key) + ": there " +
                    (scenario.pelmarks == 1 ? std::string("is 1 Pelmark") : "are " + std::to_string(scenario.pelmarks) + " Pelmarks");
            return false;
        }
    }
    for (unsigned k = 1; k <= scenario.pelmarks; ++k) {
        const std::vector<const Item*> items = ItemsOf(scenario, k);
        for (const auto& [a, b] : kContradictions) {
            const auto named = [&](std::string_view key) {
                return std::find_if(items.begin(), items.end(), [&](const Item* i) { return i->key == key; });
            };
            const auto first = named(a), second = named(b);
            if (first != items.end() && second != items.end()) {
                error = Named((*first)->target, a) + " and " + Named((*second)->target, b) + " contradict each other";
                return false;
            }
        }
    }
    return true;
}

// Distinct, and shaped like what the kernel shows for a USB device.
DeviceScript Pelmark(unsigned k)
{
    DeviceScript pelmark;
    char serial[16];
    std::snprintf(serial, sizeof serial, "PM%06u", k);
    pelmark.serial = serial;
    pelmark.physical = "usb-sim-" + std::to_string(k) + "/input0";
    return pelmark;
}

}  // namespace

bool ParseScript(std::string_view text, Script& script, std::string& error)
{
    Scenario scenario;
    while (!text.empty()) {
        const std::size_t comma = text.find(kSeparator);
        const std::string_view item = Trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (!item.empty() && !ReadItem(item, scenario, error))
            return false;
    }
    if (!CheckScenario(scenario, error))
        return false;

    script.devices.clear();
    script.replay = scenario.replay;
    if (scenario.replay)
        return true;
    if (scenario.otherIds) {
        DeviceScript other;
        other.productId = kOtherProductId;
        script.devices.push_back(other);
    }
    if (scenario.absent)
        return true;
    for (unsigned k = 1; k <= scenario.pelmarks; ++k) {
        DeviceScript pelmark = Pelmark(k);
        for (const Item* item : ItemsOf(scenario, k))
            item->device->apply(pelmark, item->first, item->second);
        script.devices.push_back(pelmark);
    }
    return true;
}

}  // namespace sim
