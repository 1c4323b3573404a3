// The built pelmark-flash against each scenario of the simulated device, on the virtual clock:
// its exit status, its outputs and the shape of its report log.

#include "FirmwareUploader.h"
#include "HidDevice.h"
#include "UploadMessages.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The statuses are written out here as numbers, so a number changed in the program fails a test
// instead of changing along with it.
constexpr int EXIT_USAGE_ERROR = 64;
// The recording itself is refused: another image, other report lengths, a source that is no
// regular file, or a line that is too long.
constexpr int EXIT_RECORDING = 65;
// The recording was accepted, but the run and the recording parted on the way.
constexpr int EXIT_DIVERGED = 70;
constexpr int EXIT_LOG_INCOMPLETE = 73;
// 128 plus the number of SIGINT, which is 2, the way a shell reports a program ended by that
// signal.
constexpr int EXIT_INTERRUPTED = 130;
// A whole upload of the embedded image: the begin, the data, the data end, a query and the finish.
constexpr int kWholeUploadOutLines = 20580;
// In an out line's hex: the header, report ID byte included, comes before the command.
constexpr std::size_t kCommandHexOffset = 2 * SYSEX_HEADER_BYTES;
// The spaces belong to the mark: they keep the header line's word output from counting, and the
// report's hex starts right behind the second one.
constexpr std::string_view kOut = " out ";

struct FlashRun {
    // Stays -1 when there is no exit status to read, a value that no exit status can have.
    int status = -1;
    std::string out;
    std::string err;
    std::vector<std::string> log;
};

std::string ReadAll(const std::filesystem::path& file)
{
    // A file that does not exist reads as an empty string, which lets Flash return an empty log
    // when the program never made one.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A FIFO's reading end, open before the program opens its writing end: the program refuses a FIFO
// that nothing reads.
int OpenFifoReader(const std::filesystem::path& fifo)
{
    // O_NONBLOCK lets the open return although no writer is there yet; it is cleared below so that
    // reads wait. O_CLOEXEC keeps the reading end out of the started program, which would
    // otherwise be a reader of its own log and never notice that the test has closed its end.
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// A read from such a FIFO: it waits for the writer to come, where a read alone would find an end.
ssize_t ReadFifo(int fd, char* buffer, std::size_t size)
{
    // With no time limit, poll returns once there is data or the last writer has gone; in the
    // second case the read gives 0, the end of the log.
    pollfd ready{fd, POLLIN, 0};
    ::poll(&ready, 1, -1);
    return ::read(fd, buffer, size);
}

int Count(const std::string& text, const std::string& what)
{
    // Matches do not overlap, as the search goes on behind each one. The text sought must not be
    // empty, or the search would stay in place forever.
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

class PelmarkFlashTest : public ::testing::Test {
protected:
    // The process id keeps test programs that run side by side apart. Tests within one process use
    // the same path one after another, which works because the destructor removes all of it.
    PelmarkFlashTest()
        : m_dir(std::filesystem::temp_directory_path() / ("pelmark-flash-test-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_dir);
    }
    ~PelmarkFlashTest() override { std::filesystem::remove_all(m_dir); }

    // `shell` goes before the command, in the same shell.
    FlashRun Flash(const std::string& args, bool logged = true, const std::string& shell = "")
    {
        // The names are the same in each call, so a second Flash overwrites the output of the
        // first. A test that needs both has to keep the returned FlashRun, not the files.
        const auto log = m_dir / "log", out = m_dir / "out", err = m_dir / "err";
        // Without this, a run that writes no log would be credited with the log of the run before
        // it.
        std::filesystem::remove(log);
        // The shell splits args, so they can hold several options, but a value with spaces would
        // need its own quotes. With logged false, a test may still put a --log of its own into
        // args; run.log does not show that one.
        const std::string command = shell + std::string(PELMARK_FLASH) + " " + args +
                                    (logged ? " --log " + log.string() : std::string()) + " >" + out.string() +
                                    " 2>" + err.string() + " </dev/null";
        FlashRun run;
        const int raw = std::system(command.c_str());
        // std::system gives a wait status, not an exit status, so it has to be taken apart before
        // it is compared.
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
    // A line counts at most once. The header line of a log does not count, since its word output
    // is not out between spaces.
    for (const std::string& line : log)
        n += line.find(" " + direction + " ") != std::string::npos;
    return n;
}

int CountCommand(const std::vector<std::string>& log, std::uint8_t command)
{
    // Two lower-case digits, as the log writes its hex, and the ending NUL.
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", command);
    int n = 0;
    for (const std::string& line : log) {
        const std::size_t at = line.find(kOut);
        // The command is the byte behind the header. The header has 8 bytes, so the two digits
        // compared start 16 characters into the hex. Lines that are not writes are passed over, so
        // a reply with the same byte there is not counted.
        n += at != std::string::npos && line.compare(at + kOut.size() + kCommandHexOffset, 2, hex) == 0;
    }
    return n;
}

struct Scenario {
    const char* name;
    // Goes straight behind --simulate, so it is either empty or begins with an equals sign.
    const char* spec;
    bool logged;  // a log of kilobyte reports would only slow the sanitizer builds down
    int status;
    const char* text;
    int outLines;  // -1: not checked
    int queries;   // -1: not checked
    int finishes;  // -1: not checked
    int timeouts;  // -1: not checked
    // GoogleTest finds this function through the type of its argument and prints the row's name;
    // without it, a failure would show the raw bytes of the struct.
    friend void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }
};

// The rows for 26 and 27 mark the limit of the wait: a device done at the 26th query still
// succeeds, while one that needs 27 uses up all the queries and gets no finish. The silent device
// shows the same limit, with 27 queries and 27 timeouts. A row that is not logged must leave all
// its counts at -1, because its log reads as empty.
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
    // The whole of standard output is compared, so progress or warnings that strayed there would
    // fail the test.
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
        // Each read that timed out has to show up twice, as a line of the log and as a message on
        // standard error, so both counts must equal the row's number.
        int timeoutLines = 0;
        for (const std::string& line : run.log)
            timeoutLines += line.ends_with(" in timeout");
        EXPECT_EQ(timeoutLines, s.timeouts);
        EXPECT_EQ(Count(run.err, HID_READ_TIMEOUT_TEXT), s.timeouts);
    }
    if (s.status == UPLOAD_NOT_FOUND) {
        // Stricter than a count of no writes: not even the header line may be there when no
        // Pelmark was found.
        EXPECT_TRUE(run.log.empty());
    }
}

// The row's name becomes part of the test's name, so it must be unique in its table and made of
// letters and digits, without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Table, ScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

// A recording of a whole upload edited as a case says, and what its replay then gives.
struct ReplayCase {
    // A case works in two steps on the same lines: edit changes them in place, then says computes
    // the expected message from the changed lines, so that line and report numbers fit the file
    // that was replayed. An empty message means that the replay must not complain at all.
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
    // The header line has neither mark and a timeout line carries no hex, so both come out as
    // npos.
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
    // Picks the low hex digit of the byte, which for byte 20 is the character 41 behind the start
    // of the hex. A 1 becomes 2 and anything else becomes 1, so the value differs whatever it was.
    // The line has to be a report, since HexAt finds no hex in others.
    char& digit = lines.at(line).at(HexAt(lines.at(line)) + 2 * byte + 1);
    digit = digit == '1' ? '2' : '1';
}

std::size_t LastLine(const std::vector<std::string>& lines, std::string_view direction)
{
    // 0 is the header line and also the answer when no report has that direction. Timeout lines
    // are skipped although they contain the mark for input.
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

// Positions for ChangeByte, in bytes from the start of the report.
constexpr std::size_t kCommandByte = SYSEX_HEADER_BYTES;
constexpr std::size_t kStatusLowByte = REPLY_STATUS_OFFSET + 2;

// Index 0 is the header and index 1 the first report. Taking away the last line removes the
// finish: 20579 writes remain, and the recording ends before report 20580. Doubling the last line
// leaves report 20581 over when the run ends. The last two cases edit the header alone, so the
// recording is refused instead of diverging; their offsets skip the seven characters of the word
// image with its spaces, then cover 64 hex digits.
const ReplayCase kReplayCases[] = {
    {"AsRecorded", [](auto&) {}, UPLOAD_SUCCEEDED, [](auto&) { return std::string(); }},
    {"BeginMessage", [](auto& lines) { ChangeByte(lines, 1, kCommandByte); }, EXIT_DIVERGED,
     [](auto& lines) { return Report(lines, 1) + " differs at byte 8: expected 00f000201f7f555101f7"; }},
    {"DataMessage", [](auto& lines) { ChangeByte(lines, 1000, 20); }, EXIT_DIVERGED,
     [](auto& lines) { return Report(lines, 1000) + " differs at byte 20"; }},
    // The engine polls once more where the recording finishes.
    {"FlashNotDoneInTheReply", [](auto& lines) { ChangeByte(lines, LastLine(lines, " in "), kStatusLowByte); },
     EXIT_DIVERGED, [](auto& lines) { return Report(lines, LastLine(lines, kOut)) + " differs at byte 8"; }},
    // The run's finish is a write the recording does not have.
    {"LastReportMissing", [](auto& lines) { lines.pop_back(); }, EXIT_DIVERGED,
     [](auto& lines) { return "the recording ends before report " + std::to_string(CountLines(lines, "out") + 1); }},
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
    // Each case makes a fresh recording with the program under test, so the unedited one has to
    // replay without a complaint.
    std::vector<std::string> lines = Flash("--simulate --virtual-time").log;
    ASSERT_FALSE(lines.empty());
    // An ASSERT, because the edits of the header look for fixed words in this line.
    ASSERT_TRUE(lines[0].starts_with("# pelmark-flash " PACKAGE_VERSION " image ")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" input 65 output 65")) << lines[0];
    // Has to come before the file is written and before says is called, as both work on the edited
    // lines.
    GetParam().edit(lines);
    const auto recording = m_dir / "recording";
    {
        // The inner block closes the stream at its end, so the whole recording is in the file
        // before the program opens it.
        std::ofstream out(recording);
        for (const std::string& line : lines)
            out << line << '\n';
    }
    const FlashRun run = Flash("--simulate=replay=" + recording.string() + " --virtual-time", false);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    const std::string says = GetParam().says(lines);
    if (says.empty()) {
        // The successful replay is judged by silence: the status alone would not show a complaint
        // that was printed and then ignored.
        EXPECT_EQ(run.err.find("replay:"), std::string::npos) << run.err;
    } else {
        EXPECT_NE(run.err.find("pelmark-flash: replay: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(says), std::string::npos) << says << "\n" << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReplayTest, ::testing::ValuesIn(kReplayCases),
                         [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

TEST_F(PelmarkFlashTest, AFinishTheDeviceRefusesIsNoSuccess)
{
    // The device stalls from the finish report on, after it reported its flash written.
    const FlashRun run = Flash("--simulate=stall-after=" + std::to_string(kWholeUploadOutLines - 1) + " --virtual-time");
    // All 20579 reports before the finish were taken and the flash was reported written, yet the
    // run must not claim success, because the finish is part of the upload.
    EXPECT_EQ(run.status, UPLOAD_TIMED_OUT);
    EXPECT_EQ(run.out, std::string(RUN_TIMED_OUT_TEXT) + "\n");
    EXPECT_NE(run.err.find("flash was written, but it did not take the finish report"), std::string::npos) << run.err;
    ASSERT_FALSE(run.log.empty());
    EXPECT_NE(run.log.back().find(" lost "), std::string::npos) << "the log tells of the write that failed";
}

TEST_F(PelmarkFlashTest, AnUnknownDeviceKeyIsAUsageError)
{
    // The first key is valid on purpose: one bad key refuses the whole spec, and nothing of it is
    // run.
    const FlashRun run = Flash("--simulate=flash-after=2,bogus --virtual-time");
    EXPECT_EQ(run.status, EXIT_USAGE_ERROR);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("bogus"), std::string::npos) << run.err;
}

TEST_F(PelmarkFlashTest, ListsEveryInterfaceWithItsIdsAndLengths)
{
    const FlashRun run = Flash("--list --simulate=other-ids", false);
    EXPECT_EQ(run.status, 0);
    // Interfaces that are no Pelmark are listed as well, with a question mark where a serial or
    // place is unknown. Only the interface that a run would take gets the remark at the end.
    EXPECT_EQ(run.out,
              "sim:hidraw0  vendor 1220 product 0005  input 65 output 65  read/write yes  serial ?  phys ?\n"
              "sim:hidraw1  vendor 1220 product 0004  input 65 output 65  read/write yes  serial PM000001  "
              "phys usb-sim-1/input0  (a run uses this one)\n");
}

// The package's version, which says whether the build carries the test image.
TEST_F(PelmarkFlashTest, TellsThePackagesVersion)
{
    const FlashRun run = Flash("--version", false);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "pelmark-flash " PACKAGE_VERSION "\n");
}

// A whole exchange: every report went out, the last one the finish.
void ExpectWholeUpload(const std::vector<std::string>& log)
{
    EXPECT_EQ(CountLines(log, "out"), kWholeUploadOutLines);
    EXPECT_EQ(CountCommand(log, CMD_FINISH), 1);
}

TEST_F(PelmarkFlashTest, AClosedOutputDropsOutputNotTheRun)
{
    // head leaves after its first line; every later write to the pipe fails.
    for (const char* output : {"2>&1", "--json"}) {
        // The first form sends both standard output and standard error into the pipe, the second
        // only the JSON of standard output.
        SCOPED_TRACE(output);
        const auto log = m_dir / "log";
        // std::system uses sh, and PIPESTATUS belongs to bash, hence the inner bash. Its first
        // entry is the status of pelmark-flash; the status of the pipeline itself would be that of
        // head.
        const std::string command = std::string("bash -c '") + PELMARK_FLASH + " --simulate --virtual-time --log " +
                                    log.string() + " " + output + " | head -n 1 >/dev/null; exit ${PIPESTATUS[0]}'";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        // Success also shows that the program outlives SIGPIPE, whose default action would have
        // ended it at the first write after head had left.
        EXPECT_EQ(WEXITSTATUS(raw), UPLOAD_SUCCEEDED);
        std::istringstream lines(ReadAll(log));
        std::vector<std::string> logLines;
        for (std::string line; std::getline(lines, line);)
            logLines.push_back(line);
        // The log goes to a file of its own, untouched by the broken pipe, so it can prove that
        // every report still went out.
        ExpectWholeUpload(logLines);
    }
}

TEST_F(PelmarkFlashTest, ALogStartedWithoutStandardErrorHoldsNoProgressLines)
{
    const auto log = m_dir / "log";
    // 2>&- starts the program with descriptor 2 closed. A newly opened file gets the lowest free
    // number, so the log could become descriptor 2 and collect everything meant for standard
    // error.
    const std::string command = std::string(PELMARK_FLASH) + " --simulate --virtual-time --log " + log.string() +
                                " >/dev/null 2>&-";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), UPLOAD_SUCCEEDED);
    const std::string text = ReadAll(log);
    EXPECT_EQ(text.find("SW Update"), std::string::npos);
    EXPECT_EQ(text.find("Progress"), std::string::npos);
}

// A file system that fills up part way through the log, as a file size limit models it.
constexpr const char* kLogFillsUp = "trap '' XFSZ; ulimit -f 100; ";

// The shell prefix ignores SIGXFSZ and limits the size of files before it starts the program,
// which inherits both. A write past the limit then fails with an error instead of ending the
// process, which is how a full disk looks to it.
TEST_F(PelmarkFlashTest, ALogCutShortIsToldOnceAndTheRunGoesOn)
{
    const struct {
        const char* spec;
        int status;
    } cases[] = {
        {"", EXIT_LOG_INCOMPLETE},              // the upload succeeded, its log did not
        {"=silent", UPLOAD_TIMED_OUT},          // the upload's own failure comes first
    };
    // Not the file named log that Flash adds itself: these calls pass logged as false and name
    // their own, so that the path can be looked for in the messages.
    const std::string log = (m_dir / "full").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        const FlashRun run =
            Flash(std::string("--simulate") + c.spec + " --virtual-time --log " + log, false, kLogFillsUp);
        EXPECT_EQ(run.status, c.status);
        // Every write after the limit would fail too, so a count of one shows that the failure is
        // told once and not per line.
        EXPECT_EQ(Count(run.err, "cannot write the log " + log), 1) << run.err;
        // The comparison counts as 1 for the run whose upload succeeded and as 0 for the silent
        // one, where a claim of success would be false.
        EXPECT_EQ(Count(run.err, "upload succeeded, log incomplete: " + log), c.status == EXIT_LOG_INCOMPLETE) << run.err;
    }
}

TEST_F(PelmarkFlashTest, ALogIntoADeviceOrAnUnreadFifoIsRefusedBeforeTheRun)
{
    const std::string fifo = (m_dir / "unread").string();
    // Nobody opens this FIFO for reading, so opening it for writing in the ordinary way would wait
    // without end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string log;
        std::string redirect;
        const char* said;
    } cases[] = {
        {"FullDevice", "/dev/full", "", "/dev/full is a device"},
        {"ZeroDevice", "/dev/zero", "", "/dev/zero is a device"},
        // Judged by what the name opens, not by the name.
        {"StandardOutputOnADevice", "/dev/stdout", " >/dev/full", "/dev/stdout is a device"},
        {"FifoWithoutReader", fifo, "", "is a FIFO that nothing reads"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string err = (m_dir / "err").string();
        // Flash is not used here because it redirects standard output to a file, and one case
        // needs it on a device, to see /dev/stdout judged by what is behind it.
        const std::string command = std::string(PELMARK_FLASH) + " --simulate --virtual-time --log " + c.log +
                                    (c.redirect.empty() ? " >/dev/null" : c.redirect) + " 2>" + err + " </dev/null";
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, EXIT_USAGE_ERROR);
        EXPECT_NE(ReadAll(err).find(c.said), std::string::npos) << ReadAll(err);
    }
}

TEST_F(PelmarkFlashTest, TheTerminalGetsNoIdleTextAndQuietGetsTheResultAlone)
{
    const FlashRun plain = Flash("--simulate --virtual-time", false);
    EXPECT_EQ(plain.status, UPLOAD_SUCCEEDED);
    EXPECT_EQ(plain.err.find("Boost"), std::string::npos) << plain.err;
    EXPECT_NE(plain.err.find("Burning Flash"), std::string::npos) << plain.err;

    // The silent device is the hard case for -q, as its reads time out again and again and each
    // timeout would otherwise put a message on standard error.
    const FlashRun quiet = Flash("-q --simulate=silent --virtual-time", false);
    EXPECT_EQ(quiet.status, UPLOAD_TIMED_OUT);
    // Quiet drops the progress, not the outcome: the result text still stands alone on standard
    // output.
    EXPECT_EQ(quiet.out, std::string(RUN_TIMED_OUT_TEXT) + "\n");
    EXPECT_EQ(quiet.err.find(HID_READ_TIMEOUT_TEXT), std::string::npos) << quiet.err;
    EXPECT_EQ(quiet.err.find("Progress"), std::string::npos) << quiet.err;
}

TEST_F(PelmarkFlashTest, AUsageErrorIsOneLineThatPointsAtTheHelp)
{
    // Each with the simulated devices, so that even a program that took the line would reach no
    // real device.
    const std::string a = (m_dir / "a").string(), b = (m_dir / "b").string();
    for (const std::string& args : {"--log " + a + " --log " + b, "--list --log " + a,
                                    std::string("--simulate=flash-after=1,flash-after=2"),
                                    std::string("--simulate=absent,silent"),
                                    std::string("--simulate=report-ms=4294967295"), std::string("-x")}) {
        SCOPED_TRACE(args);
        // Arguments that do not select simulated devices themselves get --simulate added, so -x
        // becomes -x --simulate.
        const std::string line = args.starts_with("--simulate") ? args : args + " --simulate";
        const FlashRun run = Flash(line + " --virtual-time", false);
        EXPECT_EQ(run.status, EXIT_USAGE_ERROR);
        // Two line ends in all: one for the error and one for the line that points at the help.
        EXPECT_EQ(Count(run.err, "\n"), 2) << run.err;
        EXPECT_TRUE(run.err.ends_with("Try 'pelmark-flash --help'.\n")) << run.err;
    }
}

TEST_F(PelmarkFlashTest, TheHelpGivesEveryExitStatus)
{
    const FlashRun run = Flash("-h", false);
    EXPECT_EQ(run.status, 0);
    // Each status stands right-aligned in five columns at the start of a line. The newline in
    // front and the two spaces behind keep a number inside other text from matching.
    for (const char* status : {"    0  ", "    1  ", "    2  ", "   64  ", "   70  ", "   73  ", "   78  ", "  130  "})
        EXPECT_NE(run.out.find(std::string("\n") + status), std::string::npos) << status;
}

struct ChoiceCase {
    const char* name;
    const char* args;
    int status;
    const char* err;  // a text that standard error holds
    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

// Pelmarks in a spec count from 1 while paths count from 0, so pelmark1:silent silences
// sim:hidraw0. That is why the same spec succeeds for sim:hidraw1 and times out for sim:hidraw0.
const ChoiceCase kChoices[] = {
    {"TwoPelmarksAndNoChoice", "--simulate=pelmarks=2", EXIT_USAGE_ERROR, "sim:hidraw1  serial PM000002"},
    {"TheSecondOfTwo", "--simulate=pelmarks=2,pelmark1:silent --device sim:hidraw1", UPLOAD_SUCCEEDED, "SW Update"},
    {"TheSilentOneOfTwo", "--simulate=pelmarks=2,pelmark1:silent --device sim:hidraw0", UPLOAD_TIMED_OUT,
     "never reported its flash written"},
    {"NoSuchPath", "--simulate=pelmarks=2 --device sim:hidraw7", UPLOAD_NOT_FOUND, "no HID interface sim:hidraw7"},
    {"NotAPelmark", "--simulate=other-ids --device sim:hidraw0", UPLOAD_NOT_FOUND, "sim:hidraw0 is not a Pelmark"},
    {"Absent", "--simulate=absent", UPLOAD_NOT_FOUND, "no Pelmark is attached"},
    {"ShortReports", "--simulate=report-bytes=8", UPLOAD_NOT_FOUND, "reports too short"},
    {"Unplugged", "--simulate=unplug-after=5000", UPLOAD_TIMED_OUT, "stopped taking data at 23 % (unplugged or reset?)"},
};

class ChoiceTest : public PelmarkFlashTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, UploadsIntoTheChosenPelmarkOrSaysWhyNot)
{
    const ChoiceCase& c = GetParam();
    const FlashRun run = Flash(std::string(c.args) + " --virtual-time");
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    if (c.status == UPLOAD_SUCCEEDED) {
        ExpectWholeUpload(run.log);
    }
    if (c.status == EXIT_USAGE_ERROR) {
        // With two Pelmarks and no choice nothing may be sent, so the log stays empty. The row
        // looks for the second Pelmark in the message and the check below for the first, so both
        // have to be offered.
        EXPECT_TRUE(run.log.empty());
        EXPECT_NE(run.err.find("sim:hidraw0  serial PM000001"), std::string::npos) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ChoiceTest, ::testing::ValuesIn(kChoices),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(PelmarkFlashTest, ListsTheSerialAndPlaceOfEachPelmarkAndTellsWhetherOneIsUsable)
{
    // The remark about the one a run uses has to follow --device to the second Pelmark and be
    // missing from the first.
    const FlashRun two = Flash("--list --simulate=pelmarks=2 --device sim:hidraw1", false);
    EXPECT_EQ(two.status, 0);
    EXPECT_EQ(two.out,
              "sim:hidraw0  vendor 1220 product 0004  input 65 output 65  read/write yes  serial PM000001  "
              "phys usb-sim-1/input0\n"
              "sim:hidraw1  vendor 1220 product 0004  input 65 output 65  read/write yes  serial PM000002  "
              "phys usb-sim-2/input0  (a run uses this one)\n");
    // Here an interface is listed but none is a Pelmark; on the next line there is a Pelmark whose
    // reports are too short. Both end with 1, so a script can tell from the status alone that a
    // run would find nothing to use.
    EXPECT_EQ(Flash("--list --simulate=absent,other-ids", false).status, 1);
    EXPECT_EQ(Flash("--list --simulate=report-bytes=8", false).status, 1);
}

// Whether `line` is one flat JSON object of strings, whole numbers and Booleans, and what it
// holds as text: enough to check what the program writes.
bool ParseFlatJson(std::string_view line, std::vector<std::pair<std::string, std::string>>& fields)
{
    // The caller must pass fields empty, because whether a comma is expected is decided by whether
    // a field has been stored already. On failure, the fields read so far stay in it.
    std::size_t at = 0;
    // Behind the end this gives a NUL, which equals none of the characters asked for, so a line
    // cut short fails the next check instead of being read past its end.
    const auto peek = [&] { return at < line.size() ? line[at] : '\0'; };
    // Expects to stand on the opening quote and leaves the position just behind the closing one.
    const auto string = [&](std::string& out) {
        if (peek() != '"')
            return false;
        for (++at; at < line.size() && line[at] != '"'; ++at) {
            const auto c = static_cast<unsigned char>(line[at]);
            // JSON forbids raw control characters within a string; they must come as escapes.
            if (c < 0x20)
                return false;
            if (c == '\\') {
                if (++at == line.size() || std::string_view("\"\\/bfnrtu").find(line[at]) == std::string_view::npos)
                    return false;
                if (line[at] == 'u') {
                    // The four characters after the u are skipped, so they must still lie within
                    // the line.
                    if (at + 4 >= line.size())
                        return false;
                    at += 4;
                }
            }
            // For an escape, c is still the backslash, so an escape is kept as a single backslash:
            // a\nb in the JSON comes out as a\b. Compare only values that hold no escapes.
            out += static_cast<char>(c);
        }
        // False when the loop ran to the end of the line without a closing quote.
        return at++ < line.size();
    };
    if (peek() != '{')
        return false;
    ++at;
    while (peek() != '}') {
        // A comma is required between fields and refused before the first. One before the closing
        // brace fails as well, since a key must follow it.
        if (!fields.empty() && peek() != ',')
            return false;
        if (!fields.empty())
            ++at;
        std::string key, value;
        if (!string(key) || peek() != ':')
            return false;
        ++at;
        if (peek() == '"') {
            if (!string(value))
                return false;
        } else {
            const std::size_t end = line.find_first_of(",}", at);
            if (end == std::string_view::npos)
                return false;
            value = std::string(line.substr(at, end - at));
            // Only digits and a minus sign are let through, so 73 passes and 1.5 does not.
            const bool number = !value.empty() && value.find_first_not_of("-0123456789") == std::string::npos;
            if (!number && value != "true" && value != "false")
                return false;
            at = end;
        }
        fields.emplace_back(key, value);
    }
    // The closing brace must be the last character; getline has already taken the newline off.
    return at + 1 == line.size();
}

TEST_F(PelmarkFlashTest, EveryJsonLineParsesAndTheLastHoldsTheResult)
{
    const struct {
        std::string args;
        int status;
        const char* lastEvent;
        const char* shell = "";
    } cases[] = {
        {"--json --simulate --virtual-time", UPLOAD_SUCCEEDED, "result"},
        {"--json --simulate=silent --virtual-time", UPLOAD_TIMED_OUT, "result"},
        {"--json --simulate=absent --virtual-time", UPLOAD_NOT_FOUND, "result"},
        {"--json --simulate=pelmarks=2 --virtual-time", EXIT_USAGE_ERROR, "result"},
        {"--json --simulate --virtual-time --log " + (m_dir / "full").string(), EXIT_LOG_INCOMPLETE, "result",
         kLogFillsUp},
        {"--list --json --simulate=pelmarks=3,other-ids", 0, "interface"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const FlashRun run = Flash(c.args, false, c.shell);
        EXPECT_EQ(run.status, c.status);
        std::istringstream lines(run.out);
        std::vector<std::pair<std::string, std::string>> last;
        int count = 0;
        // After the loop, last holds the fields of the final line, which is the one a script takes
        // the result from.
        for (std::string line; std::getline(lines, line); ++count) {
            // ParseFlatJson needs an empty vector for each line.
            last.clear();
            ASSERT_TRUE(ParseFlatJson(line, last)) << line;
            ASSERT_FALSE(last.empty());
            EXPECT_EQ(last.front().first, "event") << line;
        }
        // Without a line there would be no first field to read below.
        ASSERT_GT(count, 0);
        EXPECT_EQ(last.front().second, c.lastEvent);
        if (std::string_view(c.lastEvent) == "result") {
            // The status must be the second field and equal the exit status, so a script may rely
            // on either.
            EXPECT_EQ(last.at(1), std::make_pair(std::string("status"), std::to_string(c.status)));
        }
    }
}

// The JSON lines of a run of --all, by event, each as its fields.
using JsonFields = std::vector<std::pair<std::string, std::string>>;

std::string Field(const JsonFields& fields, const std::string& key)
{
    for (const auto& [k, v] : fields) {
        if (k == key)
            return v;
    }
    // A value for a missing key that makes comparisons fail with readable text. The parentheses
    // set it apart from the values tested here.
    return "(none)";
}

struct FleetCase {
    const char* name;
    // Goes behind --simulate= and so has no equals sign of its own, unlike the spec of a Scenario.
    const char* spec;
    std::vector<int> statuses;  // of each Pelmark, in the order of the survey
    int status;
    friend void PrintTo(const FleetCase& c, std::ostream* os) { *os << c.name; }
};

// One failure does not hold up the others: with the second Pelmark silent and the third unplugged,
// the first and the fourth still end with 0, and the whole run takes the worse status. With no
// Pelmark at all the table is empty, but the run is still a failure.
const FleetCase kFleets[] = {
    {"EightPelmarks", "pelmarks=8", {0, 0, 0, 0, 0, 0, 0, 0}, UPLOAD_SUCCEEDED},
    {"OneSilentOneUnplugged", "pelmarks=4,pelmark2:silent,pelmark3:unplug-after=5000", {0, 2, 2, 0}, UPLOAD_TIMED_OUT},
    {"TwoOneSilent", "pelmarks=2,pelmark2:silent", {0, 2}, UPLOAD_TIMED_OUT},
    {"NotAPelmarkIsLeftAlone", "pelmarks=2,other-ids", {0, 0}, UPLOAD_SUCCEEDED},
    {"ShortReports", "pelmarks=2,pelmark1:report-bytes=8", {UPLOAD_NOT_FOUND, 0}, UPLOAD_NOT_FOUND},
    {"None", "absent", {}, UPLOAD_NOT_FOUND},
};

class FleetTest : public PelmarkFlashTest, public ::testing::WithParamInterface<FleetCase> {};

// Each Pelmark gets its own run and log; each success leaves the embedded image whole in its
// device, and the summary tells each result and the worst.
TEST_P(FleetTest, UpdatesEveryPelmarkByARunOfItsOwn)
{
    const FleetCase& c = GetParam();
    const FlashRun run = Flash(std::string("--all --json --virtual-time --simulate=") + c.spec, false);
    const std::string log = (m_dir / "log").string();
    // The same fleet once more with logs, each Pelmark's under this name with a dot and its
    // number. Asking for logs must not change the outcome.
    const FlashRun logged = Flash(std::string("--all --json --virtual-time --simulate=") + c.spec + " --log " + log, false);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(logged.status, c.status) << logged.err;

    std::istringstream lines(run.out);
    // devices, results and wholes grow together, one entry per result event, so one index fits all
    // three. They stand in the order the results came, while pelmarks holds the closing list in
    // survey order.
    std::vector<std::string> devices, results, wholes, pelmarks;
    JsonFields summary;
    for (std::string line; std::getline(lines, line);) {
        JsonFields fields;
        ASSERT_TRUE(ParseFlatJson(line, fields)) << line;
        const std::string event = Field(fields, "event");
        if (event == "result") {
            devices.push_back(Field(fields, "device"));
            results.push_back(Field(fields, "status"));
            wholes.push_back(Field(fields, "simulated-image-whole"));
        } else if (event == "pelmark") {
            pelmarks.push_back(Field(fields, "device") + " " + Field(fields, "serial") + " " + Field(fields, "status"));
        } else if (event == "summary") {
            summary = fields;
        } else {
            // Lines of several runs share one output, so any other event has to name its device or
            // nobody could tell whose it is.
            EXPECT_NE(Field(fields, "device"), "(none)") << line;
        }
    }
    // The loop below indexes pelmarks by the row's statuses, so their numbers must match first.
    ASSERT_EQ(pelmarks.size(), c.statuses.size()) << run.out;
    for (std::size_t k = 0; k < c.statuses.size(); ++k) {
        SCOPED_TRACE(k);
        // With other-ids the first interface is not a Pelmark, so the comparison adds 1 and the
        // first Pelmark is sim:hidraw1. Its serial still ends in 1, as serials count Pelmarks and
        // not interfaces.
        const std::string path = "sim:hidraw" + std::to_string(k + (std::string_view(c.spec).find("other-ids") != std::string_view::npos));
        char serial[32];
        std::snprintf(serial, sizeof serial, "PM%06zu", k + 1);
        EXPECT_EQ(pelmarks[k], path + " " + serial + " " + std::to_string(c.statuses[k]));
        // Results are looked up by path and not by k, because runs may end in another order than
        // the survey's.
        const auto at = std::find(devices.begin(), devices.end(), path);
        ASSERT_NE(at, devices.end());
        const std::size_t i = static_cast<std::size_t>(at - devices.begin());
        EXPECT_EQ(results[i], std::to_string(c.statuses[k]));
        std::istringstream logLines(ReadAll(log + "." + std::to_string(k + 1)));
        std::vector<std::string> kLog;
        for (std::string line; std::getline(logLines, line);)
            kLog.push_back(line);
        if (c.statuses[k] == UPLOAD_SUCCEEDED) {
            EXPECT_EQ(wholes[i], "true");
            ExpectWholeUpload(kLog);
        }
        if (c.statuses[k] == UPLOAD_TIMED_OUT) {
            // A finish sent to a Pelmark that never reported its flash written would close an
            // upload that had failed.
            EXPECT_EQ(CountCommand(kLog, CMD_FINISH), 0);
        }
    }
    EXPECT_EQ(Field(summary, "status"), std::to_string(c.status));
    EXPECT_EQ(Field(summary, "pelmarks"), std::to_string(c.statuses.size()));
    EXPECT_EQ(Field(summary, "succeeded"),
              std::to_string(std::count(c.statuses.begin(), c.statuses.end(), UPLOAD_SUCCEEDED)));
}

INSTANTIATE_TEST_SUITE_P(Table, FleetTest, ::testing::ValuesIn(kFleets),
                         [](const ::testing::TestParamInfo<FleetCase>& info) { return std::string(info.param.name); });

TEST_F(PelmarkFlashTest, AllOffATerminalTagsEachLineAndEndsWithATable)
{
    const FlashRun run = Flash("--all --virtual-time --simulate=pelmarks=2,pelmark2:silent", false);
    EXPECT_EQ(run.status, UPLOAD_TIMED_OUT);
    // The heading splits the output: what stands before it must be JSON lines that name their
    // device, what follows is the table.
    const std::size_t table = run.out.find("PELMARK      SERIAL    RESULT     TIME\n");
    ASSERT_NE(table, std::string::npos) << run.out;
    std::istringstream lines(run.out.substr(0, table));
    for (std::string line; std::getline(lines, line);) {
        JsonFields fields;
        ASSERT_TRUE(ParseFlatJson(line, fields)) << line;
        EXPECT_NE(Field(fields, "device"), "(none)") << line;
    }
    const std::string rows = run.out.substr(table);
    // The newline in front ties the match to the start of a row.
    EXPECT_NE(rows.find("\nsim:hidraw0  PM000001  succeeded  "), std::string::npos) << rows;
    EXPECT_NE(rows.find("\nsim:hidraw1  PM000002  timed out  "), std::string::npos) << rows;

    const FlashRun quiet = Flash("--all -q --virtual-time --simulate=pelmarks=2", false);
    EXPECT_EQ(quiet.status, UPLOAD_SUCCEEDED);
    EXPECT_TRUE(quiet.out.starts_with("PELMARK ")) << quiet.out;
    // The heading and one row for each of the two Pelmarks, with nothing before them.
    EXPECT_EQ(Count(quiet.out, "\n"), 3) << quiet.out;
}

// A replay cut short by a write that differs still ends its JSON with the result, for a script
// that reads nothing else.
TEST_F(PelmarkFlashTest, AReplaySourceThatIsNoRegularFileIsRefusedAtOnceWithItsJsonResult)
{
    // No one ever opens the writing end, so a program that opened this FIFO for reading in the
    // ordinary way would hang, and the test with it.
    const std::string fifo = (m_dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string endless = (m_dir / "endless").string();
    {
        // Past any line's bound before its first newline: refused without reading on.
        std::ofstream out(endless);
        // 1 << 20 is 1048576 characters without a line end, in a regular file, so this case gets
        // past the check of the file type and is stopped by the length of the line.
        out << std::string(1 << 20, '0');
    }
    const struct {
        const char* name;
        std::string source;
        const char* says;
    } cases[] = {
        {"Fifo", fifo, "is not a regular file"},
        {"EndlessDevice", "/dev/zero", "is not a regular file"},
        {"NoNewline", endless, "longer than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FlashRun run = Flash("--json --simulate=replay=" + c.source + " --virtual-time", false);
        EXPECT_EQ(run.status, EXIT_RECORDING);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        std::vector<std::pair<std::string, std::string>> fields;
        // The refusal comes before the upload has anything to tell, so the first line already
        // carries the status.
        ASSERT_TRUE(ParseFlatJson(run.out.substr(0, run.out.find('\n')), fields)) << run.out;
        ASSERT_GE(fields.size(), 2u);
        EXPECT_EQ(fields[1], std::make_pair(std::string("status"), std::to_string(EXIT_RECORDING)));
    }
}

TEST_F(PelmarkFlashTest, AReplayThatPartsEndsItsJsonWithTheResult)
{
    std::vector<std::string> lines = Flash("--simulate --virtual-time").log;
    ASSERT_GT(lines.size(), 1u);
    // Index 1 is the first report behind the header, so the replay parts at report 1.
    ChangeByte(lines, 1, kCommandByte);
    const auto recording = m_dir / "recording";
    {
        std::ofstream out(recording);
        for (const std::string& line : lines)
            out << line << '\n';
    }
    const FlashRun run = Flash("--json --simulate=replay=" + recording.string() + " --virtual-time", false);
    EXPECT_EQ(run.status, EXIT_DIVERGED) << run.err;
    EXPECT_NE(run.err.find("pelmark-flash: replay: report 1 "), std::string::npos) << run.err;
    std::istringstream out(run.out);
    std::string line, last;
    // Events of the run may come before it, so only the last line is examined.
    while (std::getline(out, line))
        last = line;
    std::vector<std::pair<std::string, std::string>> fields;
    ASSERT_TRUE(ParseFlatJson(last, fields)) << run.out;
    ASSERT_GE(fields.size(), 2u) << last;
    EXPECT_EQ(fields[0], std::make_pair(std::string("event"), std::string("result")));
    EXPECT_EQ(fields[1], std::make_pair(std::string("status"), std::to_string(EXIT_DIVERGED)));
}

// pelmark-flash started with its log on a FIFO: it stops, mid-image, once the FIFO is full, and
// goes on only as the test reads; so a signal sent after the first lines lands in the data phase.
class SignalTest : public PelmarkFlashTest {
protected:
    // Whoever calls Start has to close both descriptors and wait for the process. Finish does
    // this; a test that closes the log early does it by hand.
    struct Child {
        pid_t pid;
        int log;  // the FIFO's reading end
        int err;  // standard error's reading end
    };

    Child Start()
    {
        const auto fifo = m_dir / "fifo";
        EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // Must come before the fork: the program refuses a log FIFO that has no reader.
        const int reader = OpenFifoReader(fifo);
        int errPipe[2];
        EXPECT_EQ(::pipe(errPipe), 0);
        const std::string log = fifo.string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(errPipe[1], STDERR_FILENO);
            ::close(errPipe[0]);
            ::close(errPipe[1]);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::execl(PELMARK_FLASH, PELMARK_FLASH, "--simulate", "--virtual-time", "--log", log.c_str(),
                    static_cast<char*>(nullptr));
            // Reached only when exec fails. _Exit leaves without running destructors, so the child
            // cannot remove the directory the parent is using or carry on with the tests itself.
            std::_Exit(127);
        }
        ::close(errPipe[1]);
        // The parent has closed its copy of the pipe's writing end by now; while it was open,
        // reading standard error to its end would never finish.
        return {pid, reader, errPipe[0]};
    }

    // Reads the log until `lines` more lines have come, or to its end (lines < 0).
    void ReadLog(const Child& child, int lines)
    {
        char buffer[4096];
        while (lines != 0) {
            // Counting lines means reading byte by byte: a larger read would take more out of the
            // FIFO than asked, make room there and let the program run on past the point the test
            // wants.
            const ssize_t n = ReadFifo(child.log, buffer, lines < 0 ? sizeof buffer : 1);
            if (n <= 0)
                return;
            m_log.append(buffer, static_cast<std::size_t>(n));
            // With lines below zero the count is never touched, and only the end of the log stops
            // the loop.
            if (lines > 0 && buffer[0] == '\n')
                --lines;
        }
    }

    // Reads standard error until it holds `text`, or to its end (empty `text`). The log is drained
    // meanwhile: a program held in a write to a full FIFO may say nothing until it has room (under
    // ThreadSanitizer a signal's handler waits for that write to end).
    void ReadErr(const Child& child, const std::string& text)
    {
        char buffer[4096];
        // Once the log has ended, poll is given -1 in its place, which it ignores. Otherwise the
        // hangup would wake it at once, time after time.
        bool logOpen = true;
        // The search covers everything read so far, so waiting again for a text that has already
        // come returns at once and does not prove a new message.
        while (text.empty() || m_err.find(text) == std::string::npos) {
            pollfd ready[] = {{child.err, POLLIN, 0}, {logOpen ? child.log : -1, POLLIN, 0}};
            ::poll(ready, 2, -1);
            // Any event counts, not just data, because a hangup is reported by a flag of its own
            // and must lead to the read that finds the end.
            if (ready[1].revents) {
                const ssize_t n = ::read(child.log, buffer, sizeof buffer);
                if (n > 0)
                    m_log.append(buffer, static_cast<std::size_t>(n));
                else
                    logOpen = false;
            }
            if (ready[0].revents) {
                const ssize_t n = ::read(child.err, buffer, sizeof buffer);
                if (n <= 0)
                    return;
                m_err.append(buffer, static_cast<std::size_t>(n));
            }
        }
    }

    int Finish(const Child& child)
    {
        // The log is read to its end first, because the program stays stuck in a write to the full
        // FIFO until someone empties it.
        ReadLog(child, -1);
        ReadErr(child, "");
        ::close(child.log);
        ::close(child.err);
        int raw = 0;
        ::waitpid(child.pid, &raw, 0);
        // -1 for a program that a signal killed, so an expected status of 130 is met only by a
        // program that exits by itself.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    std::vector<std::string> LogLines() const
    {
        std::istringstream lines(m_log);
        std::vector<std::string> log;
        for (std::string line; std::getline(lines, line);)
            log.push_back(line);
        return log;
    }

    // The raw log as read by both ReadLog and ReadErr, kept in one string so that no line is lost
    // between them.
    std::string m_log;
    std::string m_err;
};

// Far below the 20580 writes of a whole upload, so the signal arrives while most of the image is
// still to be sent.
constexpr int kLinesBeforeTheSignal = 100;

struct SignalCase {
    const char* name;
    std::vector<int> signals;  // sent in turn, each once the program has answered the one before
    const char* said;          // what standard error says to each
    int status;
    friend void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
};

// SIGHUP and SIGTERM never cut an upload short here. SIGINT and SIGQUIT share one count: either
// gets the warning when it comes first, and the second stops the run, even when the two differ.
const SignalCase kSignalCases[] = {
    {"Hangup", {SIGHUP}, "the upload finishes first", UPLOAD_SUCCEEDED},
    {"Terminate", {SIGTERM}, "the upload finishes first", UPLOAD_SUCCEEDED},
    {"FirstCtrlC", {SIGINT}, "stopping now leaves the Pelmark without working firmware; the upload goes on. "
                             "Press Ctrl-C again to stop anyway.", UPLOAD_SUCCEEDED},
    {"SecondCtrlC", {SIGINT, SIGINT}, "Press Ctrl-C again to stop anyway.", EXIT_INTERRUPTED},
    {"CtrlBackslash", {SIGQUIT}, "Press Ctrl-C again to stop anyway.", UPLOAD_SUCCEEDED},
    {"CtrlCThenCtrlBackslash", {SIGINT, SIGQUIT}, "Press Ctrl-C again to stop anyway.", EXIT_INTERRUPTED},
};

class SignalCaseTest : public SignalTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalCaseTest, OnlyASecondCtrlCStopsAnUploadMidImage)
{
    const SignalCase& c = GetParam();
    const Child child = Start();
    ReadLog(child, kLinesBeforeTheSignal);
    for (std::size_t i = 0; i < c.signals.size(); ++i) {
        ::kill(child.pid, c.signals[i]);
        // The answer has to arrive before the next signal goes out, because two pending signals of
        // the same kind merge into one and the second press would be lost. After the last signal
        // of an interrupted run there is no wait, since the text looked for is already there from
        // the first.
        if (c.status != EXIT_INTERRUPTED || i + 1 < c.signals.size())
            ReadErr(child, c.said);
    }
    EXPECT_EQ(Finish(child), c.status) << m_err;
    EXPECT_NE(m_err.find(c.said), std::string::npos) << m_err;
    if (c.status == UPLOAD_SUCCEEDED) {
        ExpectWholeUpload(LogLines());
    } else {
        EXPECT_LT(CountLines(LogLines(), "out"), kWholeUploadOutLines);
        // How many went out: those the test let through, give or take the one the log was writing.
        const std::size_t at = m_err.find("stopped after ");
        ASSERT_NE(at, std::string::npos) << m_err;
        // strtol reads the digits right behind the fixed words and stops at the first other
        // character.
        const long written = std::strtol(m_err.c_str() + at + std::strlen("stopped after "), nullptr, 10);
        // The first of the 100 lines read is the log's header, so they hold at most 99 reports.
        EXPECT_GE(written, kLinesBeforeTheSignal - 1) << m_err;
        EXPECT_LT(written, kWholeUploadOutLines) << m_err;
        EXPECT_NE(m_err.find(" reports went to the Pelmark; it has no working firmware"), std::string::npos) << m_err;
    }
}

// A device that takes no report: however long the run goes on, nothing has reached the Pelmark.
TEST_F(PelmarkFlashTest, ASignalBeforeTheFirstReportEndsTheProgramAtOnce)
{
    // Each signal gets a new process. The program runs without --virtual-time, so its waits take
    // real time while the signal is on its way.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(signal);
        int outPipe[2], errPipe[2];
        ASSERT_EQ(::pipe(outPipe), 0);
        ASSERT_EQ(::pipe(errPipe), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(outPipe[1], STDOUT_FILENO);
            ::dup2(errPipe[1], STDERR_FILENO);
            // After dup2 the child needs none of the four originals. A writing end left open in
            // the parent would keep the reads below from ending, so the parent closes its own two
            // as well.
            for (const int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
                ::close(fd);
            ::execl(PELMARK_FLASH, PELMARK_FLASH, "--json", "--simulate=stall-after=0", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(outPipe[1]);
        ::close(errPipe[1]);
        std::string out, err;
        char buffer[4096];
        ssize_t n;
        // The run is under way once it shows its first phase.
        while (out.find("\"phase\"") == std::string::npos && (n = ::read(outPipe[0], buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<std::size_t>(n));
        ::kill(pid, signal);
        while ((n = ::read(outPipe[0], buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<std::size_t>(n));
        while ((n = ::read(errPipe[0], buffer, sizeof buffer)) > 0)
            err.append(buffer, static_cast<std::size_t>(n));
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        int raw = 0;
        ::waitpid(pid, &raw, 0);
        // The program has to exit by itself with 128 plus the signal, 143 for SIGTERM and 129 for
        // SIGHUP; being killed by the signal would give -1 here.
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 128 + signal) << err;
        EXPECT_NE(err.find("nothing was written to the Pelmark"), std::string::npos) << err;
        // Starting the search at size - 2 skips the newline that ends the output. For a, newline,
        // b, newline the match is at 1 and the last line starts at 2. With a single line there is
        // no match, and npos + 1 wraps to 0, the start of the text.
        const std::string last = out.substr(out.rfind('\n', out.size() - 2) + 1);
        EXPECT_NE(last.find("\"event\":\"result\",\"status\":" + std::to_string(128 + signal)), std::string::npos) << out;
    }
}

TEST_F(SignalTest, ALogWhoseReaderLeavesIsIncomplete)
{
    const Child child = Start();
    // Makes sure the log is in use before its reader goes away; without a reader at the start the
    // program would have refused the log.
    ReadLog(child, kLinesBeforeTheSignal);
    ::close(child.log);
    // The log's descriptor is closed already, so the read on it fails and ReadErr drops it and
    // goes on with standard error alone.
    ReadErr(child, "");
    ::close(child.err);
    int raw = 0;
    ::waitpid(child.pid, &raw, 0);
    // The upload itself goes on to its end, and only the status tells that the log is not whole.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, EXIT_LOG_INCOMPLETE) << m_err;
    EXPECT_NE(m_err.find("upload succeeded, log incomplete"), std::string::npos) << m_err;
}

INSTANTIATE_TEST_SUITE_P(Table, SignalCaseTest, ::testing::ValuesIn(kSignalCases),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// --all with each run's log on a FIFO, so that the runs stop mid-image until the test reads. The
// signals go to the program's process group, as a terminal sends them.
TEST_F(PelmarkFlashTest, UnderAllOnlyASecondCtrlCStopsTheRunsAndOnlyTheParentWarns)
{
    // The name also forms the path of the FIFOs, so it must differ from case to case: mkfifo fails
    // on a path that exists.
    const struct {
        const char* name;
        std::vector<int> signals;
        int status;
    } cases[] = {
        {"Terminate", {SIGTERM}, UPLOAD_SUCCEEDED},
        {"FirstCtrlC", {SIGINT}, UPLOAD_SUCCEEDED},
        {"SecondCtrlC", {SIGINT, SIGINT}, EXIT_INTERRUPTED},
    };
    // Has to agree with pelmarks=2 in the command below, as one FIFO is made and read for each
    // run.
    constexpr int kRuns = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string log = (m_dir / c.name).string();
        std::vector<int> logs;
        for (int k = 1; k <= kRuns; ++k) {
            ASSERT_EQ(::mkfifo((log + "." + std::to_string(k)).c_str(), 0600), 0);
            // Both readers are open before the program starts, since a run refuses a FIFO without
            // one.
            logs.push_back(OpenFifoReader(log + "." + std::to_string(k)));
        }
        int errPipe[2];
        ASSERT_EQ(::pipe(errPipe), 0);
        const pid_t pid = ::fork();
        // The child makes itself the leader of a new process group, so that a signal to the group
        // reaches the program and its runs but not the test.
        if (pid == 0) {
            ::setpgid(0, 0);
            ::dup2(errPipe[1], STDERR_FILENO);
            ::close(errPipe[0]);
            ::close(errPipe[1]);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::execl(PELMARK_FLASH, PELMARK_FLASH, "--all", "--simulate=pelmarks=2", "--virtual-time", "--log",
                    log.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(errPipe[1]);
        std::vector<std::string> texts(kRuns);
        // `lines` more lines, one byte at a time so as to take no more; or all to the end (lines < 0).
        const auto readLines = [&](int k, int lines) {
            char buffer[4096];
            ssize_t n;
            while (lines != 0 && (n = ReadFifo(logs[static_cast<std::size_t>(k)], buffer, lines < 0 ? sizeof buffer : 1)) > 0) {
                texts[static_cast<std::size_t>(k)].append(buffer, static_cast<std::size_t>(n));
                // The comparison takes off 1 for each line end and leaves a negative count as it
                // is.
                lines -= lines > 0 && buffer[0] == '\n';
            }
        };
        std::string err;
        const auto readErr = [&](const std::string& text) {
            char buffer[256];
            ssize_t n;
            while ((text.empty() || err.find(text) == std::string::npos) &&
                   (n = ::read(errPipe[0], buffer, sizeof buffer)) > 0)
                err.append(buffer, static_cast<std::size_t>(n));
        };
        // Both runs must have written their lines before the first signal. By then the program has
        // long set up its group, so the negative process id below finds it.
        for (int k = 0; k < kRuns; ++k)
            readLines(k, kLinesBeforeTheSignal);
        for (std::size_t i = 0; i < c.signals.size(); ++i) {
            ::kill(-pid, c.signals[i]);
            // As with a single run, the warning is awaited before the next signal, so that two
            // presses cannot merge into one.
            if (i + 1 < c.signals.size() || c.status != EXIT_INTERRUPTED)
                readErr(c.signals[i] == SIGINT ? "Press Ctrl-C again" : "the upload finishes first");
        }
        for (int k = 0; k < kRuns; ++k) {
            readLines(k, -1);
            ::close(logs[static_cast<std::size_t>(k)]);
        }
        // Comes to its end only when no process holds the pipe's writing end any more, the runs
        // included.
        readErr("");
        ::close(errPipe[0]);
        int raw = 0;
        ::waitpid(pid, &raw, 0);
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status) << err;
        // The signal reaches every process of the group, yet the warning must appear exactly once,
        // even after a second SIGINT. For SIGTERM the comparison gives 0, so there it must be
        // missing.
        EXPECT_EQ(Count(err, "Press Ctrl-C again"), c.signals.front() == SIGINT) << err;
        for (const std::string& text : texts) {
            std::istringstream lines(text);
            std::vector<std::string> runLog;
            for (std::string line; std::getline(lines, line);)
                runLog.push_back(line);
            if (c.status == UPLOAD_SUCCEEDED) {
                ExpectWholeUpload(runLog);
            } else {
                // Each run has to stop early, not just one of them, so every log is checked.
                EXPECT_LT(CountLines(runLog, "out"), kWholeUploadOutLines);
            }
        }
    }
}

}  // namespace
