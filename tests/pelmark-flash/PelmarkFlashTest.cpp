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
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int EXIT_USAGE_ERROR = 64;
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

TEST_F(PelmarkFlashTest, AnUnknownDeviceKeyIsAUsageError)
{
    const FlashRun run = Flash("--simulate=flash-after=2,bogus --virtual-time");
    EXPECT_EQ(run.status, EXIT_USAGE_ERROR);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("bogus"), std::string::npos) << run.err;
}

TEST_F(PelmarkFlashTest, ListsEveryInterfaceWithItsIdsAndLengths)
{
    const FlashRun run = Flash("--list --simulate=other-ids", false);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "sim:hidraw0  vendor 1220 product 0005  input 65 output 65  read/write yes  serial ?  phys ?\n"
              "sim:hidraw1  vendor 1220 product 0004  input 65 output 65  read/write yes  serial PM000001  "
              "phys usb-sim-1/input0  (a run uses this one)\n");
}

TEST_F(PelmarkFlashTest, TellsTheVersionOfTheVersionBlock)
{
    const FlashRun run = Flash("--version", false);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "pelmark-flash 1.0.0.1\n");
}

}  // namespace
