#pragma once
// The Pelmark's side of an upload, written from the wire format alone. It checks every report it
// takes (the message itself, the report's length, whole 24-bit words, the order begin, data, data
// end, status queries, finish), rebuilds the image from the data messages, answers status queries
// as its script says, and records every report with the time it was taken: the bytes of the reports
// only while they fit in a fixed budget, so a long upload with long reports stays small.

#include "DeviceScript.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim {

struct LogEntry {
    Duration time;                   // when the device took the report
    std::size_t length = 0;          // of the report as the device took it
    std::vector<std::uint8_t> data;  // as the device took it, no report ID byte; empty past the budget
    std::uint8_t command = 0;        // the message's command, when it was read at all
    std::string error;               // why the device rejected the report; empty when accepted
};

// What the record holds of the reports' bytes: every report of a whole upload with 64-byte reports,
// and the first reports of one with longer reports.
inline constexpr std::size_t kRecordedBytesBudget = std::size_t{4} << 20;

class PelmarkModel {
public:
    explicit PelmarkModel(const DeviceScript& script);

    // Takes one output report's data at `time`. Returns the input report's data it answers with,
    // if any: a whole report, as long as the device's input reports.
    std::optional<std::vector<std::uint8_t>> Take(Duration time, std::span<const std::uint8_t> data);

    const std::vector<LogEntry>& Log() const { return m_log; }
    // Every rejection, as "report N: why" (N counts from 1).
    std::vector<std::string> Errors() const;

    // Of the latest upload (each begin message starts one):
    const std::vector<std::uint8_t>& Image() const { return m_image; }
    unsigned Queries() const { return m_queries; }
    bool Finished() const { return m_phase == Phase::Finished; }
    // Whether the latest upload has reached its data end without a rejected report and carried
    // exactly `expectedSize` image bytes.
    bool Complete(std::size_t expectedSize) const;
    // Complete, and the image is `expected`.
    bool Matches(std::span<const std::uint8_t> expected) const;

private:
    enum class Phase { Idle, Data, Polling, Finished };

    // Checks the message against the order and moves on; the reason when it does not fit.
    std::string Accept(Duration time, std::uint8_t command, const std::vector<std::uint8_t>& data);
    std::vector<std::uint8_t> StatusReply(Duration time);

    DeviceScript m_script;
    std::vector<LogEntry> m_log;
    std::size_t m_recordedBytes = 0;
    Phase m_phase = Phase::Idle;
    std::vector<std::uint8_t> m_image;
    std::optional<std::size_t> m_bootBytes;
    std::size_t m_uploadErrors = 0;
    Duration m_dataEndTime{0};
    unsigned m_queries = 0;
    bool m_flashWritten = false;
};

}  // namespace sim
