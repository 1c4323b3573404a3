#pragma once
// "what: the reason errno gives", for the simulator's error messages.

#include <cerrno>
#include <cstring>
#include <string>

namespace sim::uhid {

inline std::string SystemError(const std::string& what)
{
    std::string message = what;
    message += ": ";
    message += std::strerror(errno);
    return message;
}

}  // namespace sim::uhid
