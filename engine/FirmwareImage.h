#pragma once
// The firmware image the tool installs, built into the program from engine/firmware/. The size is
// also read by the assembler that takes the file in, so a file of any other size fails the build.

#define FIRMWARE_IMAGE_BYTES 493803

#ifndef __ASSEMBLER__
#include <cstdint>

inline constexpr std::uint32_t FIRMWARE_IMAGE_SIZE = FIRMWARE_IMAGE_BYTES;

extern "C" const std::uint8_t g_FirmwareImage[FIRMWARE_IMAGE_SIZE];
#endif
