#pragma once
// Every file the generator writes, by the name the resources know it by.

#include <filesystem>

namespace artwork {

// Writes bitmaps/*.bmp and icons/* below `folder`; false (with a message on stderr) if any fails.
bool WriteArtwork(const std::filesystem::path& folder);

} // namespace artwork
