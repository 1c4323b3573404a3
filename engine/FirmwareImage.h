#pragma once
// The firmware image the tool installs, built into the program from the file the build was
// configured with (PELMARK_FIRMWARE_IMAGE). The size is also read by the assembler that takes the
// file in, so a file of any other size fails the build.

#define FIRMWARE_IMAGE_BYTES 493803

#ifndef __ASSEMBLER__
#include <cstdint>

inline constexpr std::uint32_t FIRMWARE_IMAGE_SIZE = FIRMWARE_IMAGE_BYTES;

extern "C" const std::uint8_t g_FirmwareImage[FIRMWARE_IMAGE_SIZE];

// Whether the embedded image is the committed test image, found by its SHA-256 at build time: such
// a build writes it only into simulated Pelmarks.
extern const bool g_FirmwareIsTestImage;
// The embedded image's SHA-256, in lower-case hex.
extern const char g_FirmwareImageSha256[];
#endif
