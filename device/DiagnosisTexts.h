#pragma once
// The words of the device diagnosis and of --list's advice, in one place.

// A Pelmark that another run holds for itself; the holder's pid follows where the system tells it.
inline constexpr const char* IN_USE_TEXT = "in use by another upload";

// Where the --list hint sends a user whose Pelmark cannot be opened.
// What --list advises for a Pelmark that does not open: on Linux the udev rule, on Windows the
// program that holds it.
inline constexpr const char* WINDOWS_OPEN_HINT_TEXT =
    "    close any other program that has the Pelmark open, then run pelmark-flash again\n";
inline constexpr const char* UDEV_HINT_TEXT =
    "    install the udev rule 70-pelmark.rules: the package puts it in /usr/lib/udev/rules.d,\n"
    "    an install from source in /usr/local/lib/udev/rules.d; then run\n"
    "    `sudo udevadm control --reload-rules` and replug the device\n";

// What each face asks the user to do once the fault is mended.
inline constexpr const char* TRY_AGAIN_FLASH_TEXT = "run pelmark-flash again";
inline constexpr const char* TRY_AGAIN_WINDOW_TEXT = "press Boost again";

// The diagnoses' advice, one line each.
inline constexpr const char* DIAGNOSIS_ABSENT_TEXT =
    "no Pelmark is attached: plug it in with a cable that carries data, then run pelmark-flash again";
inline constexpr const char* DIAGNOSIS_SSH_ADVICE =
    "over ssh the udev rule's uaccess gives nothing, it serves the user at the seat; an administrator adds a "
    "group rule, such as SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"1220\", ATTRS{idProduct}==\"0004\", "
    "GROUP=\"plugdev\", MODE=\"0660\" in /etc/udev/rules.d/71-pelmark-group.rules, and puts you in that group";
inline constexpr const char* DIAGNOSIS_REPLUG_ADVICE =
    "the udev rule is installed; unplug the Pelmark and plug it in again, from the desktop session at its seat";
inline constexpr const char* DIAGNOSIS_RULE_ADVICE =
    "install the udev rule 70-pelmark.rules (pelmark-flash --list tells how), then unplug the Pelmark and plug it "
    "in again";
inline constexpr const char* DIAGNOSIS_FINISH_LOST_TEXT =
    "the Pelmark's flash was written, but it did not take the finish report: plug it in again and run "
    "pelmark-flash again";
inline constexpr const char* DIAGNOSIS_NEVER_WRITTEN_TEXT =
    "the Pelmark took the whole image but never reported its flash written: plug it in again and run "
    "pelmark-flash again";
