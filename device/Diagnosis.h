#pragma once
// The one line that follows a failed run's result (pelmark-flash's on standard error, the window's
// under "Device not found!!!"): why it failed, and what the user can do about it.

#include "DiagnosisTexts.h"
#include "Interfaces.h"

#include <optional>
#include <string>
#include <vector>

// Where the user stands, for advice on opening a Pelmark.
struct Seat {
    bool udevRuleInstalled = false;
    bool overSsh = false;
    const char* tryAgain = TRY_AGAIN_FLASH_TEXT;  // what the user does once the fault is mended
};

Seat ThisSeat(const char* tryAgain = TRY_AGAIN_FLASH_TEXT);

// What the run saw go over the wire, for a time-out.
struct RunWatch {
    int barPercent = 0;                   // the progress bar, as it stands
    std::optional<int> stoppedAtPercent;  // the image's share the Pelmark had taken when a write first failed
    bool dataEndTaken = false;            // the Pelmark took the whole image and its end
    bool finishLost = false;              // it reported its flash written, then did not take the finish
};

// After "Device not found!!!": empty when there is nothing to add.
std::string NotFoundDiagnosis(const std::vector<InterfaceEntry>& entries, const std::string& devicePath, const Seat& seat);
// The window's line under "Device not found!!!", from a look at the installed host now: empty when
// no Pelmark is attached, so the box then says what it always said.
std::string NotFoundReason();
// After a time-out.
std::string TimedOutDiagnosis(const RunWatch& watch);
