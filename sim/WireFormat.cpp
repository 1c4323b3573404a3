/*
 * Checks one report and turns it into a message: ParseReport verifies the framing, cuts out the
 * bytes between header and terminator, and decides by the command byte whether a payload may
 * follow. A data payload goes on to Unpack7Bit, which rebuilds full bytes from 7-bit groups. The
 * first failed check ends the parse with a reason in error, and ok turns true after the last one.
 */
#include "WireFormat.h"

#include <algorithm>

namespace sim {

bool Unpack7Bit(std::span<const std::uint8_t> packed, std::vector<std::uint8_t>& raw, std::string& error)
{
    raw.clear();
    // Sizes of 8k + 1 leave a flag byte with no bytes behind it, as in 9 = 8 + 1. An empty input
    // passes and unpacks to nothing.
    if (packed.size() % 8 == 1) {
        error = "packed length " + std::to_string(packed.size()) + " is not the packing of any raw length";
        return false;
    }
    for (std::size_t group = 0; group < packed.size(); group += 8) {
        const std::uint8_t flags = packed[group];
        // The last group may be short: with 11 packed bytes the second group starts at 8 and has
        // min(7, 2) = 2 members.
        const std::size_t members = std::min<std::size_t>(7, packed.size() - group - 1);
        if (flags & 0x80) {
            error = "flag byte with bit 7 set";
            return false;
        }
        // Two members use flag bits 6 and 5, so the mask is (1 << 5) - 1 = 0x1F and those bits
        // must be clear.
        if (flags & ((1u << (7 - members)) - 1)) {
            error = "flag bits set for bytes the last group lacks";
            return false;
        }
        for (std::size_t j = 0; j < members; ++j) {
            const std::uint8_t byte = packed[group + 1 + j];
            if (byte & 0x80) {
                error = "packed byte with bit 7 set";
                return false;
            }
            // Flags 0x40 with first byte 0x05 give 0x85.
            const bool top = flags & (1u << (6 - j));
            raw.push_back(static_cast<std::uint8_t>(byte | (top ? 0x80 : 0x00)));
        }
    }
    return true;
}

ParseResult ParseReport(std::span<const std::uint8_t> report)
{
    ParseResult result;
    auto reject = [&](std::string why) {
        result.error = std::move(why);
        return result;
    };

    constexpr std::size_t kHeader = 1 + sizeof wire::kIdentity;
    // The shortest message is 9 bytes: 7 of header, a command and the terminator. The header
    // comparison below relies on this length.
    if (report.size() < kHeader + 2)
        return reject("report too short for a message");
    if (report[0] != wire::kStart)
        return reject("no start byte");
    if (!std::equal(std::begin(wire::kIdentity), std::end(wire::kIdentity), report.begin() + 1))
        return reject("wrong header");

    // Bytes after the first terminator are ignored, so a padded report parses.
    const auto end = std::find(report.begin() + kHeader, report.end(), wire::kEnd);
    if (end == report.end())
        return reject("missing terminator");
    const auto body = report.subspan(kHeader, static_cast<std::size_t>(end - report.begin()) - kHeader);
    if (body.empty())
        return reject("no command byte");
    if (std::any_of(body.begin(), body.end(), [](std::uint8_t b) { return b & 0x80; }))
        return reject("byte with bit 7 set inside the message");

    result.message.command = body[0];
    result.message.length = kHeader + body.size() + 1;
    const auto payload = body.subspan(1);
    switch (body[0]) {
    case wire::kBegin:
    case wire::kDataEnd:
    case wire::kQueryStatus:
    case wire::kFinish:
        if (!payload.empty())
            return reject("payload on a command that takes none");
        break;
    case wire::kData:
        if (payload.empty())
            return reject("data message without payload");
        // Unpack7Bit has already written the reason, and ok is still false.
        if (!Unpack7Bit(payload, result.message.data, result.error))
            return result;
        break;
    default:
        return reject("unknown command " + std::to_string(body[0]));
    }
    result.ok = true;
    return result;
}

}  // namespace sim
