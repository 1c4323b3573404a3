#pragma once
// A report log of pelmark-flash, read back so that a simulated Pelmark can play it. The text:
//   # pelmark-flash VERSION image SHA256 input N output N
//   <ms> out <hex>      a report written, report ID byte first
//   <ms> lost <hex>     a report the device did not take: the write failed
//   <ms> in <hex>       a report read, report ID byte first
//   <ms> in timeout     a read that ended without one
// in whole milliseconds since the search began. The file comes from users, so it is read as
// hostile input: bounded lines and sizes, every report as long as the header says, times that
// never go back, and each fault named with its line number.

#include "DeviceScript.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct RecordingHeader {
    std::string version;      // of the pelmark-flash that made it
    std::string imageSha256;  // of the image it sent, in lower-case hex
    // Report lengths of the device it talked to, report ID byte included.
    std::uint16_t inputReportBytes = 0;
    std::uint16_t outputReportBytes = 0;
};

struct RecordedReport {
    enum class Kind { Out, Lost, In, InTimeout };
    Kind kind = Kind::Out;
    Duration time{0};                // since the search began
    std::vector<std::uint8_t> data;  // a whole report, report ID byte first; empty for a time-out
    std::size_t line = 0;            // in the file, from 1
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedReport> reports;  // in the order they happened
};

// More than fifty whole uploads: a file past these is not a report log.
inline constexpr std::size_t kMaxRecordedReports = std::size_t{1} << 20;
inline constexpr std::size_t kMaxRecordedBytes = std::size_t{256} << 20;

// Reads a recording fed to it a line at a time.
class RecordingParser {
public:
    // False, with the reason and line number in `error`, for a line that does not fit.
    bool Line(std::string_view line, std::string& error);
    // False when the text ended before the header.
    bool Finish(std::string& error) const;
    Recording Take() { return std::move(m_recording); }

private:
    bool Header(std::string_view line, std::string& error);
    bool Report(std::string_view line, std::string& error);
    bool Fail(std::string_view why, std::string& error) const;

    Recording m_recording;
    std::size_t m_lines = 0;
    bool m_haveHeader = false;
    std::size_t m_bytes = 0;
};

bool ParseRecording(std::string_view text, Recording& recording, std::string& error);
bool ReadRecording(const std::string& path, Recording& recording, std::string& error);

}  // namespace sim
