/*
 * Builds the framed upload messages and reads the device's replies. Data is packed to 7 bits
 * before BuildUploadMessage places it between header and terminator, so no packed byte can equal
 * the 0xF7 that ends a message.
 */
#include "UploadMessages.h"

#include <array>
#include <cstring>

void AppendBytes(std::uint8_t* message, std::uint8_t& length, const void* source, std::int32_t count)
{
    const auto n = static_cast<std::uint8_t>(count);
    std::memcpy(message + length, source, n);
    length = static_cast<std::uint8_t>(length + n);
}

std::int32_t Pack7Bit(std::uint8_t* buffer, std::int32_t count)
{
    // At the limit, 896 raw bytes need 128 flag bytes, which fills the 1024-byte work area
    // exactly.
    if (count <= 0 || count > PACK7_MAX_RAW_BYTES)
        return 0;

    // Per call rather than shared by the process, so two packings can never meet in it.
    std::array<std::uint8_t, PACK7_WORK_BYTES> work;
    std::int32_t out = 0;
    std::int32_t in = 0;
    while (in < count) {
        std::uint8_t& flags = work[out++];
        flags = 0;
        for (int j = 0; j < 7 && in < count; ++j, ++in) {
            const std::uint8_t byte = buffer[in];
            // For the bytes 80 01 FF (hex) the flags are 40 | 10 = 50, and the group becomes 50 00
            // 01 7F.
            if (byte & 0x80)
                flags |= static_cast<std::uint8_t>(1u << (6 - j));
            work[out++] = byte & 0x7F;
        }
    }
    // Output runs ahead of input, so packing straight into `buffer` would overwrite bytes not yet
    // read. The caller provides room for the longer form.
    std::memcpy(buffer, work.data(), static_cast<std::size_t>(out));
    return out;
}

bool IsUploadReply(const std::uint8_t* buffer)
{
    // Every byte is compared, whatever the first difference.
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < REPLY_HEADER_BYTES; ++i)
        difference |= static_cast<std::uint8_t>(buffer[i] ^ SYSEX_HEADER[i]);
    return difference == 0;
}

std::int32_t ReplyStatus(const std::uint8_t* buffer)
{
    const std::uint8_t* word = buffer + REPLY_STATUS_OFFSET;
    // The top eight bits stay zero, so the result is never negative; 00 00 03 gives 3.
    return static_cast<std::int32_t>((std::uint32_t{word[0]} << 16) | (std::uint32_t{word[1]} << 8) | word[2]);
}

std::uint8_t BuildUploadMessage(std::uint8_t* report, std::uint8_t command, const std::uint8_t* packed,
                                std::int32_t packedCount)
{
    std::uint8_t length = 0;
    AppendBytes(report, length, SYSEX_HEADER, SYSEX_HEADER_BYTES);
    AppendBytes(report, length, &command, 1);
    if (command == CMD_DATA && packedCount > 0)
        AppendBytes(report, length, packed, packedCount);
    AppendBytes(report, length, &SYSEX_END, 1);
    return length;
}
