#include "Recording.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <unistd.h>

namespace {

using std::chrono::milliseconds;
using Kind = sim::RecordedReport::Kind;

const std::string kSha(64, 'a');
const std::string kHeader = "# pelmark-flash 1.0.0.1 image " + kSha + " input 3 output 4\n";

TEST(ParseRecording, ReadsTheHeaderAndEveryReport)
{
    sim::Recording recording;
    std::string error;
    ASSERT_TRUE(sim::ParseRecording(kHeader + "0 out 00F00a0b\r\n100 in 00ccdd\n100 in timeout", recording, error))
        << error;
    EXPECT_EQ(recording.header.version, "1.0.0.1");
    EXPECT_EQ(recording.header.imageSha256, kSha);
    EXPECT_EQ(recording.header.inputReportBytes, 3u);
    EXPECT_EQ(recording.header.outputReportBytes, 4u);
    ASSERT_EQ(recording.reports.size(), 3u);
    EXPECT_EQ(recording.reports[0].kind, Kind::Out);
    EXPECT_EQ(recording.reports[0].data, (std::vector<std::uint8_t>{0x00, 0xF0, 0x0A, 0x0B}));
    EXPECT_EQ(recording.reports[1].kind, Kind::In);
    EXPECT_EQ(recording.reports[1].time, milliseconds(100));
    EXPECT_EQ(recording.reports[2].kind, Kind::InTimeout);
    EXPECT_EQ(recording.reports[2].line, 4u);
}

struct BadRecording {
    const char* name;
    std::string text;
    const char* error;
    friend void PrintTo(const BadRecording& c, std::ostream* os) { *os << c.name; }
};

class ParseRecordingRejects : public ::testing::TestWithParam<BadRecording> {};

TEST_P(ParseRecordingRejects, WithTheLineAndWhy)
{
    sim::Recording recording;
    std::string error;
    EXPECT_FALSE(sim::ParseRecording(GetParam().text, recording, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseRecordingRejects,
    ::testing::Values(
        BadRecording{"Empty", "", "empty: no header line"},
        BadRecording{"NoHeader", "0 out 00f00a0b\n",
                   "line 1: not the header of a report log: '# pelmark-flash VERSION image SHA256 input N output N'"},
        BadRecording{"ShortSha", "# pelmark-flash 1 image abc input 3 output 4\n",
                   "line 1: the image's SHA-256 'abc' is not 64 lower-case hex digits"},
        BadRecording{"UpperCaseSha", "# pelmark-flash 1 image " + std::string(64, 'A') + " input 3 output 4\n",
                   "line 1: the image's SHA-256 'AAAAAAAAAAAAAAAAAAAAAAAA...' is not 64 lower-case hex digits"},
        BadRecording{"LengthTooLong", "# pelmark-flash 1 image " + kSha + " input 65536 output 4\n",
                   "line 1: the report length '65536' is not a whole number from 2 to 65535"},
        BadRecording{"LongVersion", "# pelmark-flash " + std::string(65, '1') + " image " + kSha + " input 3 output 4\n",
                   "line 1: the version '111111111111111111111111...' is empty or too long"},
        BadRecording{"UnknownDirection", kHeader + "0 sideways 00f00a0b\n",
                   "line 2: not '<ms> out <hex>', '<ms> lost <hex>', '<ms> in <hex>' or '<ms> in timeout'"},
        BadRecording{"BlankLine", kHeader + "\n", "line 2: not '<ms> out <hex>', '<ms> lost <hex>', '<ms> in <hex>' or '<ms> in timeout'"},
        BadRecording{"NegativeTime", kHeader + "-1 out 00f00a0b\n",
                   "line 2: the time '-1' is not a whole number of milliseconds"},
        BadRecording{"TimeBeyondAnyRun", kHeader + "99999999999999 out 00f00a0b\n",
                   "line 2: the time '99999999999999' is not a whole number of milliseconds"},
        BadRecording{"TimeGoesBack", kHeader + "5 out 00f00a0b\n4 in 00ccdd\n", "line 3: the time goes back, to 4 ms"},
        BadRecording{"NotHex", kHeader + "0 out 00f00x0b\n", "line 2: the report '00f00x0b' is not hex"},
        BadRecording{"OddDigits", kHeader + "0 out 00f00a0\n", "line 2: the report '00f00a0' is not hex"},
        BadRecording{"OutputOfOtherLength", kHeader + "0 out 00f00a\n",
                   "line 2: an output report of 3 bytes; the header says 4"},
        BadRecording{"InputOfOtherLength", kHeader + "0 in 00f00a0b\n",
                   "line 2: an input report of 4 bytes; the header says 3"},
        BadRecording{"LineBeyondTheLongestReport", kHeader + "0 out " + std::string(2 * 65535 + 60, '0') + "\n",
                   "line 2: longer than 131134 bytes"}),
    [](const auto& info) { return info.param.name; });

// Lines cut across the reader's chunks, the oversized one included, read as the text does.
TEST(ReadRecording, ReadsAFileAsItsText)
{
    const auto path = std::filesystem::temp_directory_path() / ("recording-test-" + std::to_string(::getpid()));
    std::string text = kHeader;
    for (int i = 0; i < 20000; ++i)
        text += std::to_string(i) + " out 00f00a0b\r\n";
    for (const std::string& tail : {std::string(), "0 in " + std::string(200000, '0')}) {
        std::ofstream(path, std::ios::binary) << text << tail;
        sim::Recording fromFile;
        sim::Recording fromText;
        std::string fileError;
        std::string textError;
        EXPECT_EQ(sim::ReadRecording(path.string(), fromFile, fileError), sim::ParseRecording(text + tail, fromText, textError));
        EXPECT_EQ(fileError, textError);
        EXPECT_EQ(fromFile.reports.size(), fromText.reports.size());
    }
    std::filesystem::remove(path);

    sim::Recording recording;
    std::string error;
    EXPECT_FALSE(sim::ReadRecording(path.string(), recording, error));
    EXPECT_EQ(error, "cannot read " + path.string());
}

}  // namespace
