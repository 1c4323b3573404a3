#pragma once
// What keeps a started upload going: standard descriptors that are surely open, and signals that
// cannot cut it short.

// Opens /dev/null on any of descriptors 0 to 2 that is closed, so that no file this program opens
// later lands on one of them (a log on descriptor 2 would be mixed with progress lines).
void GuardStandardDescriptors();

// From now on a closed output fails the write instead of ending the program; SIGHUP and SIGTERM
// (and SIGBREAK on Windows) wait for the upload's end; the first Ctrl-C warns, the second ends the
// program with EXIT_INTERRUPTED.
void GuardUploadSignals();
