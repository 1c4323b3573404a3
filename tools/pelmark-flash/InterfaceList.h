#pragma once
// --list: every present HID interface of the installed host, with its identity, report lengths and
// whether it opens for reading and writing; for a Pelmark that does not, why, and the udev rule.

#include <cstdio>

void ListInterfaces(std::FILE* out);

// After a run that found no Pelmark it could open: says on `err` which Pelmark another upload
// holds, and by whom where the system tells it.
void ReportHeldPelmarks(std::FILE* err);
