// What pelmark-flash makes of its arguments, which ones are usage errors, and the pieces of its
// output that scripts read: JSON lines and the one-line diagnoses.

#include "CommandLine.h"
#include "Diagnosis.h"
#include "Json.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The defaults describe a plain upload with no option given, so a row names its fields only as far
// as the last one that differs. In a refused row nothing after accepted is compared.
struct Case {
    std::vector<const char*> args;
    bool accepted;
    FlashAction action = FlashAction::Upload;
    bool simulated = false;
    bool virtualTime = false;
    const char* logFile = "";
    const char* devicePath = "";
    FlashOutput output = FlashOutput::Normal;
};

}  // namespace

TEST(CommandLineTest, ReadsEachOptionAndRefusesWhatDoesNotFit)
{
    // The arguments come without the program's name. Near pairs of rows mark the borders: an empty
    // spec in --simulate= is taken but an empty --log= is refused, --list goes with --json but not
    // with -q, and short options cannot be joined, as in -qV.
    const Case cases[] = {
        {{}, true},
        {{"--help"}, true, FlashAction::Help},
        {{"-h"}, true, FlashAction::Help},
        {{"--version"}, true, FlashAction::Version},
        {{"-V"}, true, FlashAction::Version},
        {{"--list"}, true, FlashAction::List},
        {{"--list", "--simulate=other-ids"}, true, FlashAction::List, true},
        {{"--list", "--json", "--device", "/dev/hidraw3"}, true, FlashAction::List, false, false, "", "/dev/hidraw3", FlashOutput::Json},
        {{"--simulate"}, true, FlashAction::Upload, true},
        {{"--simulate=silent,report-ms=2", "--virtual-time"}, true, FlashAction::Upload, true, true},
        {{"--log", "run.log"}, true, FlashAction::Upload, false, false, "run.log"},
        {{"--log=run.log"}, true, FlashAction::Upload, false, false, "run.log"},
        {{"--simulate=", "--log", "x", "--virtual-time"}, true, FlashAction::Upload, true, true, "x"},
        {{"--device", "/dev/hidraw1"}, true, FlashAction::Upload, false, false, "", "/dev/hidraw1"},
        {{"--device=sim:hidraw1", "--simulate=pelmarks=2"}, true, FlashAction::Upload, true, false, "", "sim:hidraw1"},
        {{"-q"}, true, FlashAction::Upload, false, false, "", "", FlashOutput::Quiet},
        {{"--quiet"}, true, FlashAction::Upload, false, false, "", "", FlashOutput::Quiet},
        {{"--json"}, true, FlashAction::Upload, false, false, "", "", FlashOutput::Json},
        {{"--virtual-time"}, false},
        {{"--simulate=bogus"}, false},
        {{"--simulate=flash-after=0"}, false},
        {{"--simulate=absent,silent"}, false},
        {{"--simulate", "--simulate=silent"}, false},
        {{"--simulates"}, false},
        {{"--log"}, false},
        {{"--log", ""}, false},
        {{"--log="}, false},
        {{"--log", "a", "--log", "b"}, false},
        {{"--device"}, false},
        {{"--device", "a", "--device", "b"}, false},
        {{"-q", "--quiet"}, false},
        {{"--list", "--version"}, false},
        {{"--list", "--log", "x"}, false},
        {{"--list", "-q"}, false},
        {{"--quiet", "--json"}, false},
        {{"--help", "--simulate"}, false},
        {{"-V", "--log", "x"}, false},
        {{"--json=1"}, false},
        {{"-qV"}, false},
        {{"flash"}, false},
    };
    for (const Case& c : cases) {
        // Rows have no names, so a failure is traced by its joined arguments; the row without
        // arguments gives an empty trace.
        std::string trace;
        for (const char* arg : c.args)
            trace += std::string(arg) + " ";
        SCOPED_TRACE(trace);
        FlashOptions options;
        std::string error;
        // An ASSERT, because after a wrong verdict neither options nor error holds what the checks
        // below expect. It ends the whole test, so the rows after it are not tried.
        ASSERT_EQ(ParseCommandLine(c.args, options, error), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_FALSE(error.empty());
            // The message has to fit a one-line diagnosis, so no refusal may carry a line break.
            EXPECT_EQ(error.find('\n'), std::string::npos);
            continue;
        }
        EXPECT_EQ(options.action, c.action);
        // Only whether a simulation was asked for is compared here, not what its spec was read
        // into.
        EXPECT_EQ(options.simulate.has_value(), c.simulated);
        EXPECT_EQ(options.virtualTime, c.virtualTime);
        EXPECT_EQ(options.logFile, c.logFile);
        EXPECT_EQ(options.devicePath, c.devicePath);
        EXPECT_EQ(options.output, c.output);
    }
}

TEST(CommandLineTest, SimulateWithoutSpecAttachesOnePelmark)
{
    const char* const args[] = {"--simulate"};
    FlashOptions options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(args, options, error));
    // Leaving the spec out means one device, not an empty list of devices.
    EXPECT_EQ(options.simulate->devices.size(), 1u);
}

TEST(CommandLineTest, ARepeatedOptionIsNamedInTheError)
{
    const char* const args[] = {"--log", "a", "--log", "b"};
    FlashOptions options;
    std::string error;
    ASSERT_FALSE(ParseCommandLine(args, options, error));
    // The table above only asks for some message of one line; this pins the exact words, with the
    // option named as the user typed it.
    EXPECT_EQ(error, "--log is given twice");
}

TEST(JsonTest, StringsAreEscapedSoThatEveryLineParses)
{
    const struct {
        // A view carries its own length, so a row can hold a NUL byte, as in the eight bytes of
        // nul, NUL, byte. A plain C string would end at the NUL.
        std::string_view text;
        const char* json;
    } cases[] = {
        {"plain", "\"plain\""},
        {"a \"quoted\" \\ path", "\"a \\\"quoted\\\" \\\\ path\""},
        {"Main update complete.... \n\nTurn power off", "\"Main update complete.... \\n\\nTurn power off\""},
        {"tab\there", "\"tab\\there\""},
        {std::string_view("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
        {std::string_view("nul\0byte", 8), "\"nul\\u0000byte\""},
        {"\xC3\xA9t\xC3\xA9", "\"\xC3\xA9t\xC3\xA9\""},                // valid UTF-8 stays
        {"\xFF\xC3", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                   // a stray and a cut sequence
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate is not UTF-8
    };
    // Invalid UTF-8 is replaced byte by byte: the two bytes FF C3 give two replacement characters
    // (EF BF BD each), and the three bytes of the surrogate give three. DEL is escaped as well,
    // though JSON itself would let it stand.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(JsonString(c.text), c.json);
    }
}

TEST(JsonTest, ALineIsOneObjectWithItsFieldsInOrder)
{
    // Text comes quoted, numbers and Booleans bare, in the order of the Add calls, and the newline
    // that ends the line is part of Text.
    EXPECT_EQ(JsonLine().Add("event", "result").Add("status", 73).Add("chosen", true).Text(),
              "{\"event\":\"result\",\"status\":73,\"chosen\":true}\n");
}

namespace {

InterfaceEntry Pelmark(const char* path, bool opens, OpenRefusal::Kind refusal = OpenRefusal::Kind::Other,
                       std::uint16_t reportBytes = 65)
{
    // Builds an entry with the Pelmark's ids; a test varies only the path, the access and the
    // report length. The default of 65 bytes is a usable length, while 8 stands for reports too
    // short.
    InterfaceEntry entry;
    entry.path = path;
    entry.id = win32::HidId{3, 0x1220, 0x0004};
    entry.layout = win32::ReportLayout{};
    // The layout has to be set on the line before, since the lengths are written through it.
    // Entries made by Other leave it unset.
    entry.layout->inputBytes = entry.layout->outputBytes = reportBytes;
    // A Pelmark another upload holds opens, but cannot be claimed.
    entry.held = refusal == OpenRefusal::Kind::InUse;
    // Asking for InUse overrides the opens argument: an entry made with false and InUse still
    // opens, and only held keeps it from being used.
    entry.opens = opens || entry.held;
    // The refusal text is filled in even for an entry that opens, so the code under test cannot
    // take the mere presence of a text as a refusal.
    entry.refusal = {refusal, entry.held ? "in use by another upload (pid 42)" : "Permission denied"};
    return entry;
}

InterfaceEntry Other(const char* path)
{
    // It opens without trouble, so what rules it out is that it is no Pelmark, not that access is
    // missing.
    InterfaceEntry entry;
    entry.path = path;
    entry.id = win32::HidId{3, 0x046d, 0xc52b};
    entry.opens = true;
    return entry;
}

}  // namespace

TEST(DiagnosisTest, SaysWhyNoPelmarkCouldBeUsedAndWhatToDo)
{
    using Kind = OpenRefusal::Kind;
    // The three Permission rows hold the same refused Pelmark and differ only in the two flags of
    // Seat: false, false advises installing the rule, true, false plugging in again, and true,
    // true a group rule. The last row has a usable Pelmark too, yet the one named is diagnosed,
    // with no falling back to the other.
    const struct {
        const char* name;
        std::vector<InterfaceEntry> entries;
        const char* devicePath;
        Seat seat;
        const char* says;
    } cases[] = {
        {"Nothing", {Other("/dev/hidraw0")}, "", {}, "no Pelmark is attached"},
        {"NoSuchPath", {Pelmark("/dev/hidraw1", true)}, "/dev/hidraw7", {}, "no HID interface /dev/hidraw7 is present"},
        {"NotAPelmark", {Other("/dev/hidraw0")}, "/dev/hidraw0", {}, "/dev/hidraw0 is not a Pelmark"},
        {"NoRule", {Pelmark("/dev/hidraw1", false, Kind::Permission)}, "", {false, false}, "install the udev rule"},
        {"RuleAtTheSeat", {Pelmark("/dev/hidraw1", false, Kind::Permission)}, "", {true, false}, "plug it in again"},
        {"OverSsh", {Pelmark("/dev/hidraw1", false, Kind::Permission)}, "", {true, true}, "an administrator adds a group rule"},
        {"InUse", {Pelmark("/dev/hidraw1", false, Kind::InUse)}, "", {}, "in use by another upload (pid 42)"},
        {"HeldOnWindows", {Pelmark("\\\\?\\hid#vid_1220", false, Kind::HeldByProgram)}, "", {}, "held by another program"},
        {"ShortReports", {Pelmark("/dev/hidraw1", true, Kind::Other, 8)}, "", {}, "reports too short"},
        {"TheChosenOne", {Pelmark("/dev/hidraw1", true), Pelmark("/dev/hidraw2", false, Kind::InUse)}, "/dev/hidraw2", {},
         "/dev/hidraw2 is in use by another upload"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = NotFoundDiagnosis(c.entries, c.devicePath, c.seat);
        // A row gives only the telling part of the message, so the wording around it may change;
        // the line as a whole must still be one line.
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

TEST(DiagnosisTest, AfterATimeOutTellsWhereThePelmarkStopped)
{
    // Each watch has a single field set, so each message rests on that field alone: a percentage
    // when the data stopped early, the missing flash report when the data end was taken.
    RunWatch stopped;
    stopped.stoppedAtPercent = 24;
    EXPECT_NE(TimedOutDiagnosis(stopped).find("stopped taking data at 24 % (unplugged or reset?)"), std::string::npos);
    RunWatch took;
    took.dataEndTaken = true;
    EXPECT_NE(TimedOutDiagnosis(took).find("took the whole image but never reported its flash written"), std::string::npos);
}

TEST(InterfacesTest, ARunTakesTheOnlyPelmarkOrTheOneNamed)
{
    const std::vector<InterfaceEntry> one = {Other("a"), Pelmark("b", true)};
    const std::vector<InterfaceEntry> two = {Pelmark("a", true), Pelmark("b", true)};
    const std::vector<InterfaceEntry> refused = {Pelmark("a", false, OpenRefusal::Kind::Permission)};
    // Made with opens true and InUse, so this entry opens and is held at once. Opening is not
    // enough for a Pelmark to be chosen.
    const std::vector<InterfaceEntry> held = {Pelmark("a", true, OpenRefusal::Kind::InUse)};
    EXPECT_EQ(ChosenPelmark(one, "")->path, "b");
    // Two usable Pelmarks and no name give no choice at all, rather than the first one found,
    // since a run would overwrite the firmware of a device nobody picked.
    EXPECT_EQ(ChosenPelmark(two, ""), nullptr);
    EXPECT_EQ(ChosenPelmark(two, "b")->path, "b");
    // Naming an interface that is no Pelmark yields nothing, although the same list holds a usable
    // Pelmark at b.
    EXPECT_EQ(ChosenPelmark(one, "a"), nullptr);
    EXPECT_EQ(ChosenPelmark(refused, ""), nullptr);
    EXPECT_EQ(ChosenPelmark(held, ""), nullptr);
    EXPECT_EQ(CountPelmarks(two), 2u);
}
