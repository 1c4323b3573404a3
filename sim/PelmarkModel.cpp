/*
 * Plays the device's side of an upload as a state machine that is driven one report at a time.
 * Take logs a report, checks its length, parses it and hands the message to Accept, which moves
 * the phase from Idle through Data and Polling to Finished or returns the reason for a rejection.
 * An accepted status query then goes to StatusReply, which also decides whether the flash counts
 * as written, so a finish is accepted only after a reply has got that far. A begin message starts
 * a new upload in any phase, while the log keeps the reports of all uploads.
 */
#include "PelmarkModel.h"

#include "WireFormat.h"

#include <algorithm>

namespace sim {

namespace {

constexpr std::size_t kWordBytes = 3;
constexpr std::size_t kMaxChunkBytes = 24;
// The boot section is word 0 (its count N) and the N + 1 words after it.
constexpr std::size_t kBootExtraWords = 2;

// Reply data, without the report ID byte: the start byte and identity, the command answered, the
// status word (most significant byte first) and the terminator.
constexpr std::size_t kReplyIdentityOffset = 1;
constexpr std::size_t kReplyCommandOffset = kReplyIdentityOffset + sizeof wire::kIdentity;
constexpr std::size_t kReplyStatusOffset = kReplyCommandOffset + 1;
constexpr std::size_t kReplyEndOffset = kReplyStatusOffset + kWordBytes;
// Where a bad-header device spoils its reply, and with what.
constexpr std::size_t kBadHeaderOffset = kReplyIdentityOffset;
constexpr std::uint8_t kBadHeaderByte = 0x01;

// Reads a 24-bit word, most significant byte first: 00 01 02 gives 0x000102, or 258. The caller
// makes sure that three bytes exist at `offset`.
std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < kWordBytes; ++i)
        word = word << wire::kBitsPerByte | bytes[offset + i];
    return word;
}

}  // namespace

PelmarkModel::PelmarkModel(const DeviceScript& script) : m_script(script) {}

std::optional<std::vector<std::uint8_t>> PelmarkModel::Take(Duration time, std::span<const std::uint8_t> data)
{
    LogEntry& entry = m_log.emplace_back();
    entry.time = time;
    entry.length = data.size();
    // The subtraction cannot wrap, because m_recordedBytes grows only by sizes that fitted. A
    // report too long for what is left keeps its length and verdict but not its bytes, and a
    // shorter one after it may still be stored.
    if (data.size() <= kRecordedBytesBudget - m_recordedBytes) {
        entry.data.assign(data.begin(), data.end());
        m_recordedBytes += data.size();
    }

    // The script's length counts the report ID byte and `data` does not: 65 there means 64 here.
    const std::size_t reportBytes = m_script.outputReportBytes - std::size_t{1};
    ParseResult parsed;
    if (data.size() != reportBytes) {
        entry.error = "report of " + std::to_string(data.size()) + " bytes; the device's reports have " +
                      std::to_string(reportBytes);
    } else {
        parsed = ParseReport(data);
        if (parsed.ok) {
            entry.command = parsed.message.command;
            entry.error = Accept(time, parsed.message.command, parsed.message.data);
        } else {
            entry.error = parsed.error;
        }
    }
    // A rejected report gets no answer, even if it was a status query.
    if (!entry.error.empty()) {
        ++m_uploadErrors;
        return std::nullopt;
    }
    if (entry.command != wire::kQueryStatus || m_script.silent)
        return std::nullopt;
    return StatusReply(time);
}

std::string PelmarkModel::Accept(Duration time, std::uint8_t command, const std::vector<std::uint8_t>& data)
{
    // Handled before the phase checks, so an upload can be restarted at any point. m_dataEndTime
    // needs no reset: no query is accepted until a new data end has set it.
    if (command == wire::kBegin) {
        m_phase = Phase::Data;
        m_image.clear();
        m_bootBytes.reset();
        m_uploadErrors = 0;
        m_queries = 0;
        m_flashWritten = false;
        return {};
    }
    if (m_phase == Phase::Idle)
        return "command " + std::to_string(command) + " before any begin";
    if (m_phase == Phase::Finished)
        return "command " + std::to_string(command) + " after the finish";

    switch (command) {
    case wire::kData: {
        if (m_phase != Phase::Data)
            return "data after the data end";
        if (data.size() > kMaxChunkBytes)
            return std::to_string(data.size()) + " raw bytes in one data message";
        if (data.size() % kWordBytes != 0)
            return std::to_string(data.size()) + " raw bytes: not whole 24-bit words";
        const std::size_t start = m_image.size();
        // The bytes join the image before the boundary check below, so a message rejected there
        // still leaves them in it; the error count then keeps Complete false.
        m_image.insert(m_image.end(), data.begin(), data.end());
        // The size is fixed once, as soon as the first word is there. With N = 4 the section is (4
        // + 2) * 3 = 18 bytes: a message of 24 bytes from offset 0 crosses its end and is
        // rejected, while one that starts at 18 is not.
        if (!m_bootBytes && m_image.size() >= kWordBytes)
            m_bootBytes = (Word(m_image, 0) + kBootExtraWords) * kWordBytes;
        if (m_bootBytes && start < *m_bootBytes && m_image.size() > *m_bootBytes)
            return "data message runs past the end of the boot section";
        return {};
    }
    case wire::kDataEnd:
        if (m_phase != Phase::Data)
            return "second data end";
        m_phase = Phase::Polling;
        m_dataEndTime = time;
        return {};
    case wire::kQueryStatus:
        if (m_phase != Phase::Polling)
            return "status query before the data end";
        ++m_queries;
        return {};
    case wire::kFinish:
        if (m_phase != Phase::Polling || !m_flashWritten)
            return "finish before the flash was written";
        m_phase = Phase::Finished;
        return {};
    default:
        return "unexpected command " + std::to_string(command);
    }
}

std::vector<std::uint8_t> PelmarkModel::StatusReply(Duration time)
{
    // Accept has already counted this query. Once set, the flag holds until the next begin.
    if (m_queries >= m_script.flashAfterQueries && time - m_dataEndTime >= m_script.flashAfterTime)
        m_flashWritten = true;
    const std::uint32_t status =
        !m_flashWritten ? kStatusWriting : m_script.wrongStatus ? kStatusFlashDoneWrongOrder : kStatusFlashDone;

    std::vector<std::uint8_t> full(kReplyEndOffset + 1);
    full[0] = wire::kStart;
    std::copy(std::begin(wire::kIdentity), std::end(wire::kIdentity), full.begin() + kReplyIdentityOffset);
    full[kReplyCommandOffset] = wire::kQueryStatus;
    // The first byte takes the top 8 of the 24 bits, so 0x000003 goes out as 00 00 03.
    for (std::size_t i = 0; i < kWordBytes; ++i)
        full[kReplyStatusOffset + i] = static_cast<std::uint8_t>(status >> (wire::kBitsPerByte * (kWordBytes - 1 - i)));
    full[kReplyEndOffset] = wire::kEnd;
    if (m_script.badHeader)
        full[kBadHeaderOffset] = kBadHeaderByte;

    // A whole input report: cut to it, or padded with zeros.
    full.resize(m_script.inputReportBytes - std::size_t{1});
    return full;
}

std::vector<std::string> PelmarkModel::Errors() const
{
    std::vector<std::string> errors;
    for (std::size_t i = 0; i < m_log.size(); ++i)
        if (!m_log[i].error.empty())
            errors.push_back("report " + std::to_string(i + 1) + ": " + m_log[i].error);
    return errors;
}

bool PelmarkModel::Complete(std::size_t expectedSize) const
{
    // Rejections after the data end count as well, so a second data end turns a complete upload
    // into an incomplete one.
    return (m_phase == Phase::Polling || m_phase == Phase::Finished) && m_uploadErrors == 0 &&
           m_image.size() == expectedSize;
}

bool PelmarkModel::Matches(std::span<const std::uint8_t> expected) const
{
    // Complete has compared the sizes first, so std::equal cannot read past the end of m_image.
    return Complete(expected.size()) && std::equal(expected.begin(), expected.end(), m_image.begin());
}

}  // namespace sim
