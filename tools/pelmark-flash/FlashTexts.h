#pragma once
// The texts and exit statuses of pelmark-flash, in one place.

inline constexpr int EXIT_USAGE = 64;     // a command line we do not understand
inline constexpr int EXIT_RECORDING = 65; // a recording that cannot be played back
inline constexpr int EXIT_INTERNAL = 70;  // the dialog could not be made from the resources
inline constexpr int EXIT_DIVERGED = 70;  // a replayed run parted from its recording
inline constexpr int EXIT_CONFIG = 78;    // a test-image build refused a Pelmark that is not simulated

inline constexpr const char* PROGRAM_NAME = "pelmark-flash";

// The status images, as the display shows them.
inline constexpr const char* LCD_IDLE_TEXT = "Boost: Update SW / Edit : Exit";
inline constexpr const char* LCD_SENDING_TEXT = "SW Update";
inline constexpr const char* LCD_BURNING_TEXT = "Burning Flash";
inline constexpr const char* LCD_DONE_TEXT = "Done";

inline constexpr const char* USAGE_TEXT =
    "Usage: pelmark-flash [--simulate[=SPEC] [--virtual-time]] [--log FILE] [--allow-test-image]\n"
    "       pelmark-flash --list | --version | --help\n"
    "\n"
    "Installs the embedded firmware into the Pelmark floor unit.\n"
    "Exit status: 0 succeeded, 1 device not found, 2 timed out, 64 usage error,\n"
    "65 a recording that cannot be played back, 70 a replayed run parted from its recording,\n"
    "78 a build that carries the test image found a Pelmark that is not simulated.\n"
    "\n"
    "  --simulate[=SPEC]  attach the simulated device instead of the real ones; SPEC is a\n"
    "                     comma-separated list of: flash-after=N, silent, bad-header,\n"
    "                     wrong-status, absent, unplug-after=M, refuse-writes, report-ms=T,\n"
    "                     report-bytes=L, other-ids; or replay=FILE alone, a --log FILE\n"
    "                     played back: every write must be the recorded one\n"
    "  --virtual-time     run the simulated device on a virtual clock (with --simulate only)\n"
    "  --log FILE         write every report exchanged to FILE: <ms> out|in <hex>, <ms> in timeout\n"
    "  --allow-test-image let a build that carries the test image write it into a Pelmark on the\n"
    "                     system's HID host, for a rig whose Pelmark there is itself simulated\n"
    "  --list             list the present HID interfaces and whether they can be opened\n"
    "  --version          print the version\n"
    "  --help             print this text\n";

// A Pelmark that another run holds for itself; the holder's pid follows where the system tells it.
inline constexpr const char* IN_USE_TEXT = "in use by another upload";

// Where the --list hint sends a user whose Pelmark cannot be opened.
// What --list advises for a Pelmark that does not open: on Linux the udev rule, on Windows the
// program that holds it.
inline constexpr const char* WINDOWS_OPEN_HINT_TEXT =
    "    close any other program that has the Pelmark open, then run pelmark-flash again\n";
inline constexpr const char* UDEV_HINT_TEXT =
    "    install the package's /usr/lib/udev/rules.d/70-pelmark.rules, or copy\n"
    "    packaging/70-pelmark.rules to /etc/udev/rules.d; then run\n"
    "    `sudo udevadm control --reload-rules` and replug the device\n";
