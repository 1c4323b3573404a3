#pragma once
// The program's resources as Windows finds them in the running module, read without the
// framework, to hold the compiled resource script against the C++ tables.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace module_resources {

struct Size {
    long width;
    long height;
};

struct FixedVersion {
    std::array<std::uint16_t, 4> file;
    std::array<std::uint16_t, 4> product;
    std::uint32_t os;
    std::uint32_t type;
};

// The first translation of the version block: language and code page.
struct Translation {
    std::uint16_t language;
    std::uint16_t codePage;
};

std::optional<std::string> String(unsigned id);
std::optional<Size> Bitmap(unsigned id);
bool HasIconGroup(unsigned id);
std::optional<FixedVersion> Version();
std::optional<Translation> FirstTranslation();
// A value of the version block's string table for that translation.
std::optional<std::string> VersionString(const std::string& name);

}  // namespace module_resources
