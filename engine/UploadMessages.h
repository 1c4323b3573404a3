#pragma once
// The wire format of the upload: sysex-framed messages carried in HID output reports, and the
// device's replies.

#include <cstddef>
#include <cstdint>

inline constexpr std::uint8_t SYSEX_HEADER[8] = {0x00, 0xF0, 0x00, 0x20, 0x1F, 0x7F, 0x55, 0x51};
inline constexpr std::size_t SYSEX_HEADER_BYTES = sizeof SYSEX_HEADER;
// A reply is recognised by the header without its last byte.
inline constexpr std::size_t REPLY_HEADER_BYTES = 7;
inline constexpr std::uint8_t SYSEX_END = 0xF7;

inline constexpr std::uint8_t CMD_BEGIN = 0x00;
inline constexpr std::uint8_t CMD_DATA = 0x03;
inline constexpr std::uint8_t CMD_DATA_END = 0x04;
inline constexpr std::uint8_t CMD_QUERY_STATUS = 0x05;
inline constexpr std::uint8_t CMD_FINISH = 0x06;

inline constexpr std::int32_t STATUS_FLASH_DONE = 3;
// Byte offset of the 24-bit, most significant byte first status word in a reply.
inline constexpr std::size_t REPLY_STATUS_OFFSET = 9;
// The shortest input report that carries a whole status word.
inline constexpr std::size_t REPLY_MIN_BYTES = REPLY_STATUS_OFFSET + 3;

inline constexpr std::size_t UPLOAD_REPORT_BYTES = 65;
inline constexpr std::size_t REPLY_READ_BYTES = 64;

// Raw image bytes in one full data message, and what they pack to.
inline constexpr std::int32_t UPLOAD_CHUNK_BYTES = 24;
inline constexpr std::int32_t PACKED_CHUNK_BYTES = 28;
// Header, command byte, the largest payload and the terminator.
inline constexpr std::size_t MAX_MESSAGE_BYTES = SYSEX_HEADER_BYTES + 1 + PACKED_CHUNK_BYTES + 1;

// Pack7Bit builds its output in a work area of this size, so one call packs at most
// PACK7_MAX_RAW_BYTES (every seven raw bytes gain one flag byte).
inline constexpr std::int32_t PACK7_WORK_BYTES = 1024;
inline constexpr std::int32_t PACK7_MAX_RAW_BYTES = PACK7_WORK_BYTES / 8 * 7;

// Copies the low 8 bits' worth of `count` bytes from `source` to `message` at `length`, and
// advances `length` by as much, modulo 256.
void AppendBytes(std::uint8_t* message, std::uint8_t& length, const void* source, std::int32_t count);

// Packs the first `count` bytes of `buffer` in place: each group of up to seven bytes becomes a
// flag byte holding their top bits (bit 6 for the first) followed by the bytes without them.
// Returns the packed length, count + ceil(count / 7); 0, with nothing written, for a count of 0 or
// less or above PACK7_MAX_RAW_BYTES. Bytes past the packed form are not touched.
std::int32_t Pack7Bit(std::uint8_t* buffer, std::int32_t count);

// True when the first seven bytes of `buffer` are those of SYSEX_HEADER.
bool IsUploadReply(const std::uint8_t* buffer);

// The reply's status word.
std::int32_t ReplyStatus(const std::uint8_t* buffer);

// Builds one whole message at the start of `report`: header, `command`, the `packedCount` bytes of
// `packed` (already packed; none for commands other than CMD_DATA) and the terminator. Bytes past
// the terminator keep what they held. Returns the message length.
std::uint8_t BuildUploadMessage(std::uint8_t* report, std::uint8_t command, const std::uint8_t* packed,
                                std::int32_t packedCount);
