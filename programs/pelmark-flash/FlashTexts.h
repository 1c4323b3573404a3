#pragma once
// The texts and exit statuses of pelmark-flash, in one place.

inline constexpr int EXIT_USAGE = 64;           // a command line we do not understand, or no Pelmark chosen
inline constexpr int EXIT_RECORDING = 65;       // a recording that cannot be played back
inline constexpr int EXIT_INTERNAL = 70;        // an internal fault
inline constexpr int EXIT_DIVERGED = 70;        // a replayed run parted from its recording
inline constexpr int EXIT_LOG_INCOMPLETE = 73;  // the upload succeeded, but its log could not be written whole
inline constexpr int EXIT_CONFIG = 78;          // a test-image build refused a Pelmark that is not simulated
inline constexpr int EXIT_INTERRUPTED = 130;    // stopped by a second Ctrl-C

inline constexpr const char* PROGRAM_NAME = "pelmark-flash";

// The status images, as the display shows them. The idle one is left out: a terminal has no
// switches to press.
inline constexpr const char* LCD_SENDING_TEXT = "SW Update";
inline constexpr const char* LCD_BURNING_TEXT = "Burning Flash";
inline constexpr const char* LCD_DONE_TEXT = "Done";

inline constexpr const char* TRY_HELP_TEXT = "Try 'pelmark-flash --help'.\n";

inline constexpr const char* USAGE_TEXT =
    "Usage: pelmark-flash [--device PATH] [--simulate[=SPEC] [--virtual-time]] [--log FILE] [-q | --json]\n"
    "                     [--allow-test-image]\n"
    "       pelmark-flash --all [--simulate[=SPEC] [--virtual-time]] [--log FILE] [-q | --json]\n"
    "                     [--allow-test-image]\n"
    "       pelmark-flash --list [--device PATH] [--simulate[=SPEC]] [--json]\n"
    "       pelmark-flash -h | --help | -V | --version\n"
    "\n"
    "Installs the embedded firmware into the Pelmark floor unit. Once an upload has begun, only a\n"
    "second Ctrl-C stops it; SIGHUP, SIGTERM and a closed output let it finish.\n"
    "\n"
    "  --device PATH      upload into the Pelmark at PATH, as --list shows it; needed when more\n"
    "                     than one Pelmark is present\n"
    "  --all              upload into every Pelmark present when the run begins, all at once, each\n"
    "                     by a run of its own (--device PATH --json); on a terminal a line per\n"
    "                     Pelmark, otherwise the runs' JSON lines, each with its \"device\"; then a\n"
    "                     table of the results, or with --json a \"pelmark\" line each (\"device\",\n"
    "                     \"serial\", \"status\", \"result\", \"ms\") and a \"summary\" (\"status\",\n"
    "                     \"pelmarks\", \"succeeded\"); --log FILE gives the K-th Pelmark of the\n"
    "                     table the log FILE.K\n"
    "  --simulate[=SPEC]  attach simulated devices instead of the real ones; SPEC is a\n"
    "                     comma-separated list of keys, each given once: flash-after=N, silent,\n"
    "                     bad-header, wrong-status, unplug-after=M, refuse-writes, stall-after=M,\n"
    "                     pause-after=M:MS, report-ms=T, report-bytes=L, pelmarks=N, absent,\n"
    "                     other-ids; pelmarkK:KEY gives KEY to the K-th Pelmark alone; or\n"
    "                     replay=FILE alone, a --log FILE played back: every write must be\n"
    "                     the recorded one\n"
    "  --virtual-time     run the simulated devices on a virtual clock (with --simulate only)\n"
    "  --log FILE         write every report exchanged to FILE: <ms> out|in <hex>, <ms> in timeout,\n"
    "                     <ms> lost <hex> for a report the Pelmark did not take\n"
    "  --allow-test-image let a build that carries the test image write it into a Pelmark on the\n"
    "                     system's HID host, for a rig whose Pelmark there is itself simulated\n"
    "  --list             list the present HID interfaces, with the serial number and physical\n"
    "                     path of each, whether it opens and which one a run would use\n"
    "  -q, --quiet        print the result line alone (and errors); with --all, the table alone\n"
    "  --json             print one JSON object per line on standard output, with the field\n"
    "                     \"event\": \"phase\" (\"phase\": sending|burning|done, \"display\"), \"progress\"\n"
    "                     (\"percent\", whole), \"timeout\" (\"text\"), \"diagnosis\" (\"text\"), and last\n"
    "                     \"result\" (\"status\": the exit status, \"text\", and with --simulate\n"
    "                     \"simulated-image-whole\"); with --list, \"interface\"\n"
    "                     (\"path\", \"vendor\", \"product\", \"serial\", \"physical\", \"opens\", \"pelmark\",\n"
    "                     \"chosen\")\n"
    "  -V, --version      print the version\n"
    "  -h, --help         print this text\n"
    "\n"
    "Exit status:\n"
    "    0  the upload succeeded (--list: a usable Pelmark is present)\n"
    "    1  no usable Pelmark was found (--list: none is present)\n"
    "    2  the Pelmark timed out: the firmware may be loaded, or not\n"
    "   64  usage error, or more than one Pelmark and no --device\n"
    "   65  --simulate=replay=FILE: the recording cannot be played back by this build\n"
    "   70  internal error, or a replayed run parted from its recording\n"
    "   73  the upload succeeded, but the log could not be written whole\n"
    "   78  this build carries the test image and refuses a real Pelmark\n"
    "  130  stopped by a second Ctrl-C: the Pelmark is left without working firmware\n"
    "  129, 130, 131, 143  stopped by SIGHUP, Ctrl-C, Ctrl-\\ or SIGTERM before the first report:\n"
    "       nothing was written\n"
    "With --all, the worst of the Pelmarks' results, in this order: 130, 2, 70, 78, 64, 1, 73, 0;\n"
    "1 also when no Pelmark is present.\n";

// Ctrl-C during a run.
inline constexpr const char* FIRST_INTERRUPT_TEXT =
    "\npelmark-flash: stopping now leaves the Pelmark without working firmware; the upload goes on. "
    "Press Ctrl-C again to stop anyway.\n";
inline constexpr const char* SECOND_INTERRUPT_TEXT = "\npelmark-flash: stopped; the Pelmark has no working firmware\n";
inline constexpr const char* STOPPED_AFTER_TEXT = "\npelmark-flash: stopped after ";
inline constexpr const char* STOPPED_AFTER_REPORTS_TEXT =
    " reports went to the Pelmark; it has no working firmware\n";
// Said on standard error after "pelmark-flash: ", and as the JSON result's text.
inline constexpr const char* STOPPED_BEFORE_UPLOAD_TEXT =
    "stopped before the upload began: nothing was written to the Pelmark";
inline constexpr const char* DEFERRED_SIGNAL_TEXT =
    "pelmark-flash: the upload finishes first; a signal to stop waits for its end\n";
