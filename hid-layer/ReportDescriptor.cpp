#include "ReportDescriptor.h"

#include <array>
#include <limits>

namespace win32 {

namespace {

// Item prefix: bits 0-1 the data size (3 means 4 bytes), bits 2-3 the type, bits 4-7 the tag.
constexpr std::uint8_t kLongItemPrefix = 0xFE;
constexpr std::size_t kLongItemHeaderBytes = 2;  // data size, then the long item's tag
constexpr std::uint8_t kSizeMask = 0x03;
constexpr std::uint8_t kSizeCodeFourBytes = 3;
constexpr std::size_t kFourBytes = 4;
constexpr unsigned kTypeShift = 2;
constexpr std::uint8_t kTypeMask = 0x03;
constexpr unsigned kTagShift = 4;

constexpr std::uint8_t kTypeMain = 0;
constexpr std::uint8_t kTypeGlobal = 1;

constexpr std::uint8_t kMainInput = 0x8;
constexpr std::uint8_t kMainOutput = 0x9;
constexpr std::uint8_t kMainCollection = 0xA;
constexpr std::uint8_t kMainFeature = 0xB;
constexpr std::uint8_t kMainEndCollection = 0xC;

constexpr std::uint8_t kGlobalReportSize = 0x7;
constexpr std::uint8_t kGlobalReportId = 0x8;
constexpr std::uint8_t kGlobalReportCount = 0x9;
constexpr std::uint8_t kGlobalPush = 0xA;
constexpr std::uint8_t kGlobalPop = 0xB;

constexpr std::size_t kReportIds = 256;
constexpr std::size_t kMaxPushDepth = 32;
constexpr unsigned kBitsPerByte = 8;
// The longest report whose length, with the ID byte, still fits the 16-bit field.
constexpr std::uint64_t kMaxReportBits =
    (std::uint64_t{std::numeric_limits<std::uint16_t>::max()} - 1) * kBitsPerByte;

enum Kind { kInput, kOutput, kFeature, kKinds };

struct Globals {
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint32_t reportId = 0;
};

std::uint16_t LongestReport(const std::array<std::uint64_t, kReportIds>& bits)
{
    std::uint64_t longest = 0;
    for (const std::uint64_t b : bits)
        if (b > longest)
            longest = b;
    if (longest == 0)
        return 0;
    return static_cast<std::uint16_t>((longest + kBitsPerByte - 1) / kBitsPerByte + 1);
}

}  // namespace

std::optional<ReportLayout> ParseReportDescriptor(std::span<const std::uint8_t> descriptor)
{
    std::array<std::array<std::uint64_t, kReportIds>, kKinds> bits{};
    std::array<Globals, kMaxPushDepth> pushed{};
    std::size_t pushDepth = 0;
    Globals globals;
    std::uint64_t collectionDepth = 0;
    bool numbered = false;
    bool unnumbered = false;

    std::size_t pos = 0;
    while (pos < descriptor.size()) {
        const std::uint8_t prefix = descriptor[pos++];
        if (prefix == kLongItemPrefix) {
            // No long item is defined; skip its data.
            if (descriptor.size() - pos < kLongItemHeaderBytes)
                return std::nullopt;
            const std::size_t dataBytes = descriptor[pos];
            pos += kLongItemHeaderBytes;
            if (descriptor.size() - pos < dataBytes)
                return std::nullopt;
            pos += dataBytes;
            continue;
        }

        const std::uint8_t sizeCode = prefix & kSizeMask;
        const std::size_t dataBytes = sizeCode == kSizeCodeFourBytes ? kFourBytes : sizeCode;
        if (descriptor.size() - pos < dataBytes)
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < dataBytes; ++i)
            value |= std::uint32_t{descriptor[pos + i]} << (kBitsPerByte * i);
        pos += dataBytes;

        const std::uint8_t type = (prefix >> kTypeShift) & kTypeMask;
        const std::uint8_t tag = prefix >> kTagShift;
        if (type == kTypeMain) {
            Kind kind;
            switch (tag) {
            case kMainInput: kind = kInput; break;
            case kMainOutput: kind = kOutput; break;
            case kMainFeature: kind = kFeature; break;
            case kMainCollection: ++collectionDepth; continue;
            case kMainEndCollection:
                if (collectionDepth == 0)
                    return std::nullopt;
                --collectionDepth;
                continue;
            default: continue;
            }
            const std::uint64_t itemBits = std::uint64_t{globals.reportSize} * globals.reportCount;
            if (itemBits == 0)
                continue;
            if (itemBits > kMaxReportBits)
                return std::nullopt;
            std::uint64_t& reportBits = bits[kind][globals.reportId];
            reportBits += itemBits;
            if (reportBits > kMaxReportBits)
                return std::nullopt;
            (globals.reportId == 0 ? unnumbered : numbered) = true;
        } else if (type == kTypeGlobal) {
            switch (tag) {
            case kGlobalReportSize: globals.reportSize = value; break;
            case kGlobalReportCount: globals.reportCount = value; break;
            case kGlobalReportId:
                if (value == 0 || value >= kReportIds)
                    return std::nullopt;
                globals.reportId = value;
                break;
            case kGlobalPush:
                if (pushDepth == kMaxPushDepth)
                    return std::nullopt;
                pushed[pushDepth++] = globals;
                break;
            case kGlobalPop:
                if (pushDepth == 0)
                    return std::nullopt;
                globals = pushed[--pushDepth];
                break;
            default: break;
            }
        }
        // Local and reserved items do not change the lengths.
    }

    if (collectionDepth != 0 || (numbered && unnumbered))
        return std::nullopt;
    ReportLayout layout;
    layout.inputBytes = LongestReport(bits[kInput]);
    layout.outputBytes = LongestReport(bits[kOutput]);
    layout.featureBytes = LongestReport(bits[kFeature]);
    layout.numbered = numbered;
    return layout;
}

}  // namespace win32
