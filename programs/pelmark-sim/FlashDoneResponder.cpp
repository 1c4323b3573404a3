/*
 * Recognises a status query by its start byte, identity and command, and appends one fixed reply
 * to it. No state is kept, so each report is judged on its own.
 */
#include "FlashDoneResponder.h"

#include "UhidConstants.h"
#include "WireFormat.h"

#include <algorithm>

namespace sim::uhid {

namespace {

constexpr std::size_t kCommandOffset = 1 + sizeof wire::kIdentity;
// The reply: start byte, identity, a zero command byte, then the 24-bit status word, most
// significant byte first.
constexpr std::size_t kStatusOffset = kCommandOffset + 1;
constexpr std::uint8_t kFlashWritten[] = {0x00, 0x00, 0x03};

}  // namespace

void FlashDoneResponder::TakeOutputReport(Duration, std::span<const std::uint8_t> data,
                                          std::vector<InputReport>& replies)
{
    // The length test comes first and keeps the reads below inside the report; bytes after the
    // command byte are ignored.
    const bool isQuery = data.size() > kCommandOffset && data[0] == wire::kStart &&
                         std::equal(std::begin(wire::kIdentity), std::end(wire::kIdentity), data.begin() + 1) &&
                         data[kCommandOffset] == wire::kQueryStatus;
    if (!isQuery)
        return;

    InputReport& reply = replies.emplace_back();
    // Zero-filling the whole report also supplies the zero command byte and the tail.
    reply.data.assign(kReportBytes, 0x00);
    reply.data[0] = wire::kStart;
    std::copy(std::begin(wire::kIdentity), std::end(wire::kIdentity), reply.data.begin() + 1);
    std::copy(std::begin(kFlashWritten), std::end(kFlashWritten), reply.data.begin() + kStatusOffset);
}

}  // namespace sim::uhid
