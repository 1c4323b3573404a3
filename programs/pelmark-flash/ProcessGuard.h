#pragma once
// What keeps a started upload going: standard descriptors that are surely open, and signals that
// cannot cut it short.

// Opens /dev/null on any of descriptors 0 to 2 that is closed, so that no file this program opens
// later lands on one of them (a log on descriptor 2 would be mixed with progress lines).
void GuardStandardDescriptors();

// From now on a closed output fails the write instead of ending the program. Before the upload
// has begun, SIGHUP, SIGTERM and Ctrl-C end the program at once, with 128 + the signal's number
// (and, with `json`, its result line). Once it has begun, SIGHUP and SIGTERM (and SIGBREAK on
// Windows) wait for its end; the first Ctrl-C (or Ctrl-\\) warns, the second ends the program with
// EXIT_INTERRUPTED, saying how many reports went out.
void GuardUploadSignals(bool json);

// The upload has begun: --all calls it as it starts its runs.
void MarkUploadBegun();
// Around each report offered to the Pelmark; the first it takes begins the upload. A signal that
// comes while the first is being offered is answered once the write has ended: as one before the
// upload when the Pelmark did not take the report, as one during it when it did.
void OfferingReport();
void ReportOffered(bool taken);
