/*
 * Puts a failed run into one line for the user. When no device was found, NotFoundDiagnosis goes
 * through a survey of the interfaces and names the first obstacle it meets; Refused words the
 * refusals, with advice that depends on the Seat that ThisSeat fills from the file system and the
 * environment. NotFoundReason makes its own survey for the window, while TimedOutDiagnosis goes by
 * the RunWatch it is given and touches no device.
 */
#include "Diagnosis.h"

#include "HidDevice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {

// Where udev reads the rule: the package's, a from-source install's, an administrator's.
constexpr const char* kUdevRuleFiles[] = {"/usr/lib/udev/rules.d/70-pelmark.rules",
                                          "/usr/local/lib/udev/rules.d/70-pelmark.rules",
                                          "/etc/udev/rules.d/70-pelmark.rules"};
constexpr const char* kSshVariables[] = {"SSH_CONNECTION", "SSH_TTY"};

// The kind decides whether the system's text stands in the sentence, in brackets or not at all. An
// InUse text of "in use by another upload (pid 412)" gives "is in use by another upload (pid 412):
// let it end, then run pelmark-flash again".
std::string Refused(const InterfaceEntry& pelmark, const Seat& seat)
{
    std::string line = "the Pelmark at " + pelmark.path;
    switch (pelmark.refusal.kind) {
    case OpenRefusal::Kind::InUse:
        line += " is ";
        line += pelmark.refusal.text;
        line += ": let it end, then ";
        line += seat.tryAgain;
        return line;
    case OpenRefusal::Kind::Barred:
        line += " cannot be claimed: ";
        line += pelmark.refusal.text;
        return line;
    case OpenRefusal::Kind::HeldByProgram:
        line += " is held by another program: close it, then ";
        line += seat.tryAgain;
        return line;
    case OpenRefusal::Kind::Permission:
        line += " may not be opened by you (";
        line += pelmark.refusal.text;
        line += "): ";
        // Ssh is asked first because an installed rule does not help there: its uaccess serves the
        // user at the seat.
        if (seat.overSsh)
            line += DIAGNOSIS_SSH_ADVICE;
        else if (seat.udevRuleInstalled)
            line += DIAGNOSIS_REPLUG_ADVICE;
        else
            line += DIAGNOSIS_RULE_ADVICE;
        return line;
    case OpenRefusal::Kind::Other:
        break;
    }
    line += " does not open (";
    line += pelmark.refusal.text;
    line += ")";
    return line;
}

}  // namespace

// The Seat keeps the pointer, so the text must outlive it, as a string literal does.
Seat ThisSeat(const char* tryAgain)
{
    Seat seat;
    seat.tryAgain = tryAgain;
    // With an error code, exists answers false where it would otherwise throw, so a path that
    // cannot be checked counts as not installed.
    std::error_code error;
    seat.udevRuleInstalled = std::any_of(std::begin(kUdevRuleFiles), std::end(kUdevRuleFiles),
                                         [&](const char* file) { return std::filesystem::exists(file, error); });
    seat.overSsh = std::any_of(std::begin(kSshVariables), std::end(kSshVariables), [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    });
    return seat;
}

std::string NotFoundDiagnosis(const std::vector<InterfaceEntry>& entries, const std::string& devicePath, const Seat& seat)
{
    const InterfaceEntry* pelmark = nullptr;
    if (!devicePath.empty()) {
        const auto at = std::find_if(entries.begin(), entries.end(), [&](const InterfaceEntry& e) { return e.path == devicePath; });
        if (at == entries.end())
            return "no HID interface " + devicePath + " is present; pelmark-flash --list shows the Pelmarks";
        if (!at->IsPelmark())
            return devicePath + " is not a Pelmark; pelmark-flash --list shows the Pelmarks";
        pelmark = &*at;
    } else {
        const auto at = std::find_if(entries.begin(), entries.end(), [](const InterfaceEntry& e) { return e.IsPelmark(); });
        if (at == entries.end())
            return DIAGNOSIS_ABSENT_TEXT;
        pelmark = &*at;
    }
    // Comes before the report lengths, which may be known even for an interface that does not
    // open; held covers a barred lock too.
    if (!pelmark->opens || pelmark->held)
        return Refused(*pelmark, seat);
    if (pelmark->ReportsTooShort()) {
        std::string line = "the Pelmark at " + pelmark->path + " has reports too short for an upload (input ";
        line += std::to_string(pelmark->layout->inputBytes);
        line += ", output ";
        line += std::to_string(pelmark->layout->outputBytes);
        line += " bytes; at least ";
        line += std::to_string(HID_MIN_INPUT_REPORT_BYTES);
        line += " and ";
        line += std::to_string(HID_MIN_OUTPUT_REPORT_BYTES);
        line += "): it is not a Pelmark that takes firmware";
        return line;
    }
    // It was there a moment ago: it went between the look and the run.
    return "the Pelmark at " + pelmark->path + " went away as the run began: plug it in again and " + seat.tryAgain;
}

std::string NotFoundReason()
{
    const std::vector<InterfaceEntry> entries = SurveyInterfaces(*win32::CurrentHidHost(), true);
    if (CountPelmarks(entries) == 0)
        return {};
    std::string line = NotFoundDiagnosis(entries, "", ThisSeat(TRY_AGAIN_WINDOW_TEXT));
    // The line is not empty here, since a Pelmark was counted. toupper takes no negative
    // character, hence the unsigned char.
    line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    return line;
}

std::string TimedOutDiagnosis(const RunWatch& watch)
{
    // The latest stage is asked first: a run that lost its finish may have its data end taken too,
    // and would then be told its flash was never written.
    if (watch.finishLost)
        return DIAGNOSIS_FINISH_LOST_TEXT;
    if (watch.dataEndTaken)
        return DIAGNOSIS_NEVER_WRITTEN_TEXT;
    // Tests for a value, not for a nonzero one: a stop at 0 % gets its line too.
    if (watch.stoppedAtPercent) {
        std::string line = "the Pelmark stopped taking data at ";
        line += std::to_string(*watch.stoppedAtPercent);
        line += " % (unplugged or reset?): plug it in again and run pelmark-flash again";
        return line;
    }
    return {};
}
