#pragma once
// The Pelmark's side of the wire format, written from the message layout alone: it shares nothing
// with the engine, so each catches the other's faults.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sim {

// A message as the device takes it off the wire: the report's data without the report ID byte.
struct Message {
    std::uint8_t command = 0;
    std::vector<std::uint8_t> data;  // the unpacked payload
    std::size_t length = 0;          // from the start byte to the terminator, both included
};

struct ParseResult {
    bool ok = false;
    Message message;
    std::string error;  // why the report was rejected, when !ok
};

namespace wire {
inline constexpr unsigned kBitsPerByte = 8;
inline constexpr std::uint8_t kStart = 0xF0;
inline constexpr std::uint8_t kEnd = 0xF7;
inline constexpr std::uint8_t kIdentity[6] = {0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51};
inline constexpr std::uint8_t kBegin = 0x00;
inline constexpr std::uint8_t kData = 0x03;
inline constexpr std::uint8_t kDataEnd = 0x04;
inline constexpr std::uint8_t kQueryStatus = 0x05;
inline constexpr std::uint8_t kFinish = 0x06;
}  // namespace wire

// Parses one output report's data (what a USB device receives: no report ID byte).
ParseResult ParseReport(std::span<const std::uint8_t> report);

// Unpacks 7-bit data: groups of a flag byte and up to seven bytes, the flag's bit 6 carrying the
// top bit of the group's first byte. Fails on a length no raw length packs to, a byte with its
// top bit set, or a flag bit for a byte the group lacks.
bool Unpack7Bit(std::span<const std::uint8_t> packed, std::vector<std::uint8_t>& raw, std::string& error);

}  // namespace sim
