#pragma once
// --list: every present HID interface of the installed host, with its identity, report lengths and
// whether it opens for reading and writing; for a Pelmark that does not, why, and the udev rule.

#include <cstdio>

void ListInterfaces(std::FILE* out);
