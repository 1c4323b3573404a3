#pragma once
// --list: every present HID interface of the installed host, with its identity, report lengths,
// serial number and physical path, whether it opens for reading and writing, and which one a run
// would use; for a Pelmark that does not open, why, and what to do.

#include "Interfaces.h"

#include <cstdio>

// True when a usable Pelmark is present.
bool ListInterfaces(std::FILE* out, const std::vector<InterfaceEntry>& entries, const std::string& devicePath, bool json);

// The Pelmarks alone, a line each with path and serial number, for a run that cannot choose.
void ListPelmarks(std::FILE* out, const std::vector<InterfaceEntry>& entries);
