#pragma once
// Where pelmark-flash's text goes, judged by what the opened descriptor is rather than by its
// name, so that no path (a device node, /dev/stdout pointing at one) sends lines into a device.

#include <cstdio>
#include <string>

// The log opened for writing; nothing, with the reason in `error`, for a device node that is
// neither a terminal nor /dev/null, and for a FIFO that has no reader. A FIFO is opened without
// waiting for a reader and then made blocking again, so a slow reader only slows the log.
std::FILE* OpenLogFile(const std::string& path, std::string& error);

// Whether `fd` is the node of a HID device (hidraw or hidg).
bool IsHidNode(int fd);
