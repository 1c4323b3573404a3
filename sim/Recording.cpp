/*
 * Turns the text of a report log into a Recording, a line at a time, and stops at the first fault.
 * ParseRecording takes the text from memory and ReadRecording from a file in chunks; both feed
 * RecordingParser::Line, then call Finish and move the result out with Take. The first line must
 * be the header, because the report lengths it gives are what later lines are checked against. The
 * caller's `recording` is assigned only once the whole text has been accepted.
 */
#include "Recording.h"

#include "TextLines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

namespace sim {

namespace {

constexpr std::string_view kProgram = "pelmark-flash";
constexpr std::size_t kSha256HexDigits = 64;
constexpr std::size_t kMaxVersionBytes = 64;
// The longest report in hex, its time and its direction.
constexpr std::size_t kMaxLineBytes = 2 * kMaxReportBytes + 64;
// Far beyond any run, and still exact in nanoseconds.
constexpr std::uint64_t kMaxRecordedMilliseconds = std::uint64_t{1} << 40;
// What an error shows of a field that does not fit.
constexpr std::size_t kShownBytes = 24;
constexpr std::size_t kReadChunkBytes = 64 * 1024;

// Splits at each single space, so two spaces in a row give an empty field and throw off the count
// the callers check, while one trailing space adds nothing. The fields are views into `line` and
// last only as long as its buffer.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        fields.push_back(line.substr(0, space));
        line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    }
    return fields;
}

// The whole text must be the number: "12x" stops short of the end, and a value too large for
// Number fails in from_chars. With the unsigned types used here, a sign or a leading space fails
// too.
template <typename Number>
bool ParseWhole(std::string_view text, Number& n)
{
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), n);
    return !text.empty() && failure == std::errc{} && end == text.data() + text.size();
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Two digits make a byte, high half first: "3f" gives 3 * 16 + 15 = 63. Empty text passes as no
// bytes, which the length check in Report then refuses. After a bad digit `bytes` is only partly
// filled.
bool ParseHex(std::string_view hex, std::vector<std::uint8_t>& bytes)
{
    if (hex.size() % 2 != 0)
        return false;
    bytes.resize(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return true;
}

// HexDigit takes both cases, so capitals are ruled out separately. Empty text passes; the caller
// checks for 64 digits first.
bool IsLowerHex(std::string_view text)
{
    for (const char c : text)
        if (HexDigit(c) < 0 || (c >= 'A' && c <= 'F'))
            return false;
    return true;
}

// Cuts a field to 24 bytes, so that a huge field cannot make a huge error message.
std::string Shown(std::string_view field)
{
    std::string shown(field.substr(0, kShownBytes));
    if (field.size() > kShownBytes)
        shown += "...";
    return shown;
}

bool ParseLength(std::string_view text, std::uint16_t& length)
{
    // The range is checked before the value is narrowed: 65536 is refused instead of turning into
    // 0.
    unsigned n = 0;
    if (!ParseWhole(text, n) || n < kMinReportBytes || n > kMaxReportBytes)
        return false;
    length = static_cast<std::uint16_t>(n);
    return true;
}

}  // namespace

// Returns false each time, so that a caller can set the error and leave in one statement. Line has
// already counted the current line, so the number is that line's, from 1.
bool RecordingParser::Fail(std::string_view why, std::string& error) const
{
    error = "line " + std::to_string(m_lines) + ": ";
    error += why;
    return false;
}

bool RecordingParser::Line(std::string_view line, std::string& error)
{
    ++m_lines;
    // Lets a log with CRLF line ends through, since only the newline is cut off before this.
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    if (line.size() > kMaxLineBytes)
        return Fail("longer than " + std::to_string(kMaxLineBytes) + " bytes", error);
    return m_haveHeader ? Report(line, error) : Header(line, error);
}

bool RecordingParser::Header(std::string_view line, std::string& error)
{
    const std::vector<std::string_view> f = Fields(line);
    RecordingHeader& header = m_recording.header;
    // The size is tested first, so the indexing after it stays in range.
    const bool shaped = f.size() == 9 && f[0] == "#" && f[1] == kProgram && f[3] == "image" && f[5] == "input" &&
                        f[7] == "output";
    if (!shaped) {
        std::string why = "not the header of a report log: '# ";
        why += kProgram;
        why += " VERSION image SHA256 input N output N'";
        return Fail(why, error);
    }
    if (f[2].empty() || f[2].size() > kMaxVersionBytes)
        return Fail("the version '" + Shown(f[2]) + "' is empty or too long", error);
    if (f[4].size() != kSha256HexDigits || !IsLowerHex(f[4]))
        return Fail("the image's SHA-256 '" + Shown(f[4]) + "' is not 64 lower-case hex digits", error);
    for (const auto& [text, length] : {std::pair{f[6], &header.inputReportBytes}, std::pair{f[8], &header.outputReportBytes}}) {
        if (!ParseLength(text, *length))
            return Fail("the report length '" + Shown(text) + "' is not a whole number from " +
                            std::to_string(kMinReportBytes) + " to " + std::to_string(kMaxReportBytes),
                        error);
    }
    // Copied into strings, because the fields point into the caller's line. m_haveHeader is set
    // only after every check, and from then on Line sends each line to Report.
    header.version = f[2];
    header.imageSha256 = f[4];
    m_haveHeader = true;
    return true;
}

bool RecordingParser::Report(std::string_view line, std::string& error)
{
    const std::vector<std::string_view> f = Fields(line);
    if (f.size() != 3 || (f[1] != "out" && f[1] != "lost" && f[1] != "in"))
        return Fail("not '<ms> out <hex>', '<ms> lost <hex>', '<ms> in <hex>' or '<ms> in timeout'", error);
    if (m_recording.reports.size() == kMaxRecordedReports)
        return Fail("more than " + std::to_string(kMaxRecordedReports) + " reports", error);

    // Built on the side and added last, so a line that fails leaves nothing in the list.
    RecordedReport report;
    report.line = m_lines;
    std::uint64_t ms = 0;
    if (!ParseWhole(f[0], ms) || ms > kMaxRecordedMilliseconds)
        return Fail("the time '" + Shown(f[0]) + "' is not a whole number of milliseconds", error);
    report.time = std::chrono::milliseconds(ms);
    // Equal times are allowed, as several reports can fall in the same millisecond.
    if (!m_recording.reports.empty() && report.time < m_recording.reports.back().time)
        return Fail("the time goes back, to " + std::to_string(ms) + " ms", error);

    const bool lost = f[1] == "lost";
    // A lost report was still an output report, so it must have the output length. Only "in" can
    // be followed by "timeout"; after "out" or "lost" that word is read as hex and fails.
    const bool out = f[1] == "out" || lost;
    if (!out && f[2] == "timeout") {
        report.kind = RecordedReport::Kind::InTimeout;
    } else {
        report.kind = lost ? RecordedReport::Kind::Lost : out ? RecordedReport::Kind::Out : RecordedReport::Kind::In;
        if (!ParseHex(f[2], report.data))
            return Fail("the report '" + Shown(f[2]) + "' is not hex", error);
        const std::uint16_t expected = out ? m_recording.header.outputReportBytes : m_recording.header.inputReportBytes;
        if (report.data.size() != expected) {
            std::string why = out ? "an output" : "an input";
            why += " report of " + std::to_string(report.data.size()) + " bytes; the header says " +
                   std::to_string(expected);
            return Fail(why, error);
        }
        // Counts the decoded bytes of all reports so far, not the hex text, which is twice as
        // long. Time-outs add nothing.
        m_bytes += report.data.size();
        if (m_bytes > kMaxRecordedBytes)
            return Fail("more than " + std::to_string(kMaxRecordedBytes) + " bytes of reports", error);
    }
    m_recording.reports.push_back(std::move(report));
    return true;
}

bool RecordingParser::Finish(std::string& error) const
{
    if (m_haveHeader)
        return true;
    error = "empty: no header line";
    return false;
}

bool ParseRecording(std::string_view text, Recording& recording, std::string& error)
{
    RecordingParser parser;
    while (!text.empty()) {
        if (!parser.Line(win32::TakeLine(text), error))
            return false;
    }
    if (!parser.Finish(error))
        return false;
    recording = parser.Take();
    return true;
}

bool ReadRecording(const std::string& path, Recording& recording, std::string& error)
{
    // Looked at before it is opened: a FIFO or a device in its place would hold the open, or
    // never end.
    std::error_code statusError;
    // The error_code overload does not throw. A path that does not exist passes this test, so that
    // the failed open below reports it as unreadable.
    const auto type = std::filesystem::status(path, statusError).type();
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found) {
        error = path + " is not a regular file";
        return false;
    }
    // unique_ptr does not call fclose on a null pointer, so a failed open needs no special care.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    RecordingParser parser;
    std::string line;
    std::array<char, kReadChunkBytes> chunk;
    for (;;) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
        if (got == 0)
            break;
        for (std::string_view rest(chunk.data(), got); !rest.empty();) {
            const std::size_t newline = rest.find('\n');
            // A line can span several chunks, so its pieces gather in `line`. Without a newline
            // find gives npos, the largest value, and min then takes the rest of the chunk up to
            // the room left. However long the line is, at most kMaxLineBytes + 1 bytes of it are
            // held.
            line.append(rest.substr(0, std::min(newline, kMaxLineBytes + 1 - line.size())));
            // A line past the bound fails now, before the rest of it is read.
            if (line.size() > kMaxLineBytes)
                return parser.Line(line, error);
            // The chunk ended inside a line; the next read goes on with it.
            if (newline == std::string_view::npos)
                break;
            if (!parser.Line(line, error))
                return false;
            line.clear();
            rest = rest.substr(newline + 1);
        }
    }
    // fread returns 0 at the end of the file and on an error alike. Without this test, a log cut
    // short by a read error could pass as whole.
    if (std::ferror(file.get())) {
        error = "cannot read " + path;
        return false;
    }
    // A last line without a newline is still waiting here. After a final newline `line` is empty
    // and is not parsed, as an empty line would be a fault.
    if ((!line.empty() && !parser.Line(line, error)) || !parser.Finish(error))
        return false;
    recording = parser.Take();
    return true;
}

}  // namespace sim
