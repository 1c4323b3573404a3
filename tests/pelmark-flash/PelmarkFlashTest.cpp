// The built pelmark-flash against each scenario of the simulated device, on the virtual clock:
// its exit status, its outputs and the shape of its report log.

#include "FirmwareUploader.h"
#include "HidDevice.h"
#include "RunControl.h"
#include "UploadMessages.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int EXIT_USAGE_ERROR = 64;
constexpr int EXIT_RECORDING = 65;
constexpr int EXIT_DIVERGED = 70;
// In an out line's hex: the header, report ID byte included, comes before the command.
constexpr std::size_t kCommandHexOffset = 2 * SYSEX_HEADER_BYTES;
constexpr std::string_view kOut = " out ";

struct FlashRun {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<std::string> log;
};

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

class PelmarkFlashTest : public ::testing::Test {
protected:
    PelmarkFlashTest()
        : m_dir(std::filesystem::temp_directory_path() / ("pelmark-flash-test-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_dir);
    }
    ~PelmarkFlashTest() override { std::filesystem::remove_all(m_dir); }

    FlashRun Flash(const std::string& args, bool logged = true)
    {
        const auto log = m_dir / "log", out = m_dir / "out", err = m_dir / "err";
        std::filesystem::remove(log);
        const std::string command = std::string(PELMARK_FLASH) + " " + args +
                                    (logged ? " --log " + log.string() : std::string()) + " >" + out.string() +
                                    " 2>" + err.string() + " </dev/null";
        FlashRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadAll(out);
        run.err = ReadAll(err);
        std::istringstream lines(ReadAll(log));
        for (std::string line; std::getline(lines, line);)
            run.log.push_back(line);
        return run;
    }

    std::filesystem::path m_dir;
};

int CountLines(const std::vector<std::string>& log, const std::string& direction)
{
    int n = 0;
    for (const std::string& line : log)
        n += line.find(" " + direction + " ") != std::string::npos;
    return n;
}

int CountCommand(const std::vector<std::string>& log, std::uint8_t command)
{
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", command);
    int n = 0;
    for (const std::string& line : log) {
        const std::size_t at = line.find(kOut);
        n += at != std::string::npos && line.compare(at + kOut.size() + kCommandHexOffset, 2, hex) == 0;
    }
    return n;
}

struct Scenario {
    const char* name;
    const char* spec;
    bool logged;  // a log of kilobyte reports would only slow the sanitizer builds down
    int status;
    const char* text;
    int outLines;  // -1: not checked
    int queries;   // -1: not checked
    int finishes;  // -1: not checked
    int timeouts;  // -1: not checked
};

const Scenario kScenarios[] = {
    {"Ok", "", true, UPLOAD_SUCCEEDED, RUN_SUCCEEDED_TEXT, 20580, 1, 1, 0},
    {"FlashAfter26", "=flash-after=26", true, UPLOAD_SUCCEEDED, RUN_SUCCEEDED_TEXT, -1, 26, 1, 0},
    {"FlashAfter27", "=flash-after=27", true, UPLOAD_TIMED_OUT, RUN_TIMED_OUT_TEXT, -1, 27, 0, 0},
    {"Silent", "=silent", true, UPLOAD_TIMED_OUT, RUN_TIMED_OUT_TEXT, -1, 27, 0, 27},
    {"Absent", "=absent", true, UPLOAD_NOT_FOUND, RUN_NOT_FOUND_TEXT, 0, 0, 0, 0},
    {"UnplugAfter5000", "=unplug-after=5000", true, UPLOAD_TIMED_OUT, RUN_TIMED_OUT_TEXT, 5000, -1, 0, -1},
    {"ReportBytes4096", "=report-bytes=4096", false, UPLOAD_SUCCEEDED, RUN_SUCCEEDED_TEXT, -1, -1, -1, -1},
};

class ScenarioTest : public PelmarkFlashTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(ScenarioTest, EndsWithItsResultTextAndLog)
{
    const Scenario& s = GetParam();
    const FlashRun run = Flash(std::string("--simulate") + s.spec + " --virtual-time", s.logged);
    EXPECT_EQ(run.status, s.status) << run.err;
    EXPECT_EQ(run.out, std::string(s.text) + "\n");
    if (s.outLines >= 0) {
        EXPECT_EQ(CountLines(run.log, "out"), s.outLines);
    }
    if (s.queries >= 0) {
        EXPECT_EQ(CountCommand(run.log, CMD_QUERY_STATUS), s.queries);
    }
    if (s.finishes >= 0) {
        EXPECT_EQ(CountCommand(run.log, CMD_FINISH), s.finishes);
    }
    if (s.timeouts >= 0) {
        int timeoutLines = 0;
        for (const std::string& line : run.log)
            timeoutLines += line.ends_with(" in timeout");
        EXPECT_EQ(timeoutLines, s.timeouts);
        EXPECT_EQ(Count(run.err, HID_READ_TIMEOUT_TEXT), s.timeouts);
    }
    if (s.status == UPLOAD_NOT_FOUND) {
        EXPECT_TRUE(run.log.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

// A recording of a whole upload edited as a case says, and what its replay then gives.
struct ReplayCase {
    const char* name;
    std::function<void(std::vector<std::string>& lines)> edit;
    int status;
    // What standard error says; from the edited lines.
    std::function<std::string(const std::vector<std::string>& lines)> says;
    friend void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }
};

// Where the report's hex begins, or npos when the line is no report.
std::size_t HexAt(const std::string& line)
{
    for (const std::string_view direction : {" out ", " in "}) {
        const std::size_t at = line.find(direction);
        if (at != std::string::npos && !line.ends_with(" in timeout"))
            return at + direction.size();
    }
    return std::string::npos;
}

// Makes byte `byte` of the report on `line` (0: the header) another value.
void ChangeByte(std::vector<std::string>& lines, std::size_t line, std::size_t byte)
{
    char& digit = lines.at(line).at(HexAt(lines.at(line)) + 2 * byte + 1);
    digit = digit == '1' ? '2' : '1';
}

std::size_t LastLine(const std::vector<std::string>& lines, std::string_view direction)
{
    std::size_t last = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(direction) != std::string::npos && HexAt(lines[i]) != std::string::npos)
            last = i;
    return last;
}

// "report N (line L of the recording)" for the report on `line`, N counting the writes up to it.
std::string Report(const std::vector<std::string>& lines, std::size_t line)
{
    int writes = 0;
    for (std::size_t i = 0; i < line; ++i)
        writes += lines[i].find(kOut) != std::string::npos;
    return "report " + std::to_string(writes + 1) + " (line " + std::to_string(line + 1) + " of the recording)";
}

constexpr std::size_t kCommandByte = SYSEX_HEADER_BYTES;
constexpr std::size_t kStatusLowByte = REPLY_STATUS_OFFSET + 2;

const ReplayCase kReplayCases[] = {
    {"AsRecorded", [](auto&) {}, UPLOAD_SUCCEEDED, [](auto&) { return std::string(); }},
    {"BeginMessage", [](auto& lines) { ChangeByte(lines, 1, kCommandByte); }, EXIT_DIVERGED,
     [](auto& lines) { return Report(lines, 1) + " differs at byte 8: expected 00f000201f7f555101f7"; }},
    {"DataMessage", [](auto& lines) { ChangeByte(lines, 1000, 20); }, EXIT_DIVERGED,
     [](auto& lines) { return Report(lines, 1000) + " differs at byte 20"; }},
    // The engine polls once more where the recording finishes.
    {"FlashNotDoneInTheReply", [](auto& lines) { ChangeByte(lines, LastLine(lines, " in "), kStatusLowByte); },
     EXIT_DIVERGED, [](auto& lines) { return Report(lines, LastLine(lines, kOut)) + " differs at byte 8"; }},
    {"MoreThanTheRunSends", [](auto& lines) { lines.push_back(lines.back()); }, EXIT_DIVERGED,
     [](auto& lines) { return "the run ended before " + Report(lines, lines.size() - 1); }},
    {"OtherImage", [](auto& lines) { lines[0].replace(lines[0].find(" image ") + 7, 64, std::string(64, 'f')); },
     EXIT_RECORDING, [](auto&) { return "was made with the image SHA-256 " + std::string(64, 'f'); }},
    {"OtherReportLengths", [](auto& lines) { lines[0].replace(lines[0].find(" input 65"), 9, " input 64"); },
     EXIT_RECORDING, [](auto&) { return std::string("an input report of 65 bytes; the header says 64"); }},
};

class ReplayTest : public PelmarkFlashTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(ReplayTest, EndsAsTheRecordingSays)
{
    std::vector<std::string> lines = Flash("--simulate --virtual-time").log;
    ASSERT_FALSE(lines.empty());
    ASSERT_TRUE(lines[0].starts_with("# pelmark-flash 1.0.0.1 image ")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" input 65 output 65")) << lines[0];
    GetParam().edit(lines);
    const auto recording = m_dir / "recording";
    {
        std::ofstream out(recording);
        for (const std::string& line : lines)
            out << line << '\n';
    }
    const FlashRun run = Flash("--simulate=replay=" + recording.string() + " --virtual-time", false);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    const std::string says = GetParam().says(lines);
    if (says.empty()) {
        EXPECT_EQ(run.err.find("replay:"), std::string::npos) << run.err;
    } else {
        EXPECT_NE(run.err.find("pelmark-flash: replay: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(says), std::string::npos) << says << "\n" << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReplayTest, ::testing::ValuesIn(kReplayCases),
                         [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

TEST_F(PelmarkFlashTest, AnUnknownDeviceKeyIsAUsageError)
{
    const FlashRun run = Flash("--simulate=flash-after=2,bogus --virtual-time");
    EXPECT_EQ(run.status, EXIT_USAGE_ERROR);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("bogus"), std::string::npos) << run.err;
}

TEST_F(PelmarkFlashTest, ListsEveryInterfaceWithItsIdsAndLengths)
{
    const FlashRun run = Flash("--list --simulate=other-ids");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "sim:hidraw0  vendor 1220 product 0005  input 65 output 65  read/write yes\n"
              "sim:hidraw1  vendor 1220 product 0004  input 65 output 65  read/write yes\n");
}

TEST_F(PelmarkFlashTest, TellsTheVersionOfTheVersionBlock)
{
    const FlashRun run = Flash("--version");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "pelmark-flash 1.0.0.1\n");
}

}  // namespace
