#pragma once
// Drives a slot the way an upload does, with the engine's message helpers: begin; the boot
// section, then after one second the rest, in data messages of up to 24 raw bytes; data end;
// status queries every 500 ms until a reply with status 3 or the limit; finish. For the tests and
// benchmarks of the slot, which the upload engine's own sequence does not exist for yet.

#include "HidDevice.h"
#include "UploadMessages.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr int kStreamQueryLimit = 27;

inline bool StreamImage(CHidDevice& slot, std::span<const std::uint8_t> image, int queryLimit = kStreamQueryLimit)
{
    constexpr std::size_t kWordBytes = 3;
    std::vector<std::uint8_t> report(std::max<std::size_t>(
        {slot.OutputReportByteLength(), slot.InputReportByteLength(), UPLOAD_REPORT_BYTES}));
    auto send = [&](std::uint8_t command, const std::uint8_t* packed = nullptr, std::int32_t count = 0) {
        BuildUploadMessage(report.data(), command, packed, count);
        slot.WriteReport(report.data());
    };
    auto sendSection = [&](std::size_t from, std::size_t to) {
        for (std::size_t pos = from; pos < to;) {
            const auto n = static_cast<std::int32_t>(std::min<std::size_t>(UPLOAD_CHUNK_BYTES, to - pos));
            std::uint8_t chunk[PACKED_CHUNK_BYTES];
            std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(pos), n, chunk);
            send(CMD_DATA, chunk, Pack7Bit(chunk, n));
            pos += static_cast<std::size_t>(n);
        }
    };

    const std::size_t boot = ((std::size_t{image[0]} << 16 | std::size_t{image[1]} << 8 | image[2]) + 2) * kWordBytes;
    send(CMD_BEGIN);
    sendSection(0, boot);
    win32::Pause(1000);
    sendSection(boot, image.size());
    send(CMD_DATA_END);
    for (int query = 0; query < queryLimit; ++query) {
        win32::Pause(500);
        send(CMD_QUERY_STATUS);
        std::fill_n(report.begin(), REPLY_READ_BYTES, 0);
        slot.ReadReport(report.data());
        if (IsUploadReply(report.data()) && ReplyStatus(report.data()) == STATUS_FLASH_DONE) {
            send(CMD_FINISH);
            return true;
        }
    }
    return false;
}

// An image of `bytes` bytes (whole words) whose word 0 makes a boot section of `bootWords`
// words, filled with a pattern that sets every bit somewhere.
inline std::vector<std::uint8_t> TestImage(std::size_t bytes, std::uint32_t bootWords)
{
    std::vector<std::uint8_t> image(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        image[i] = static_cast<std::uint8_t>(i * 131 + 7);
    const std::uint32_t n = bootWords - 2;
    image[0] = static_cast<std::uint8_t>(n >> 16);
    image[1] = static_cast<std::uint8_t>(n >> 8);
    image[2] = static_cast<std::uint8_t>(n);
    return image;
}
