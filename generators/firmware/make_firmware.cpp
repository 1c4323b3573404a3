// Writes the firmware image that the tool carries: 493,803 bytes of 24-bit words, most significant
// byte first. The rows the upload is checked against are fixed; the rest is deterministic filler
// that looks like the device's code and data and uses every byte value, so that packing sees
// every top-bit pattern. Usage: make_firmware [--seed N] OUTPUT; another seed gives another valid
// image, with the same fixed rows and other filler.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kImageBytes = 493803;
constexpr std::size_t kBootWords = 158;  // word 0 (the count 156) and the 157 words after it
constexpr std::size_t kFillWords = 1200;  // erased-flash filler at the end of the image
constexpr std::uint32_t kTestImageSeed = 0x9E3779B9u;

struct Row {
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
};

const std::array<Row, 4> kFixedRows = {{
    {0, {0x00, 0x00, 0x9C, 0x00, 0x00, 0x00, 0x0A, 0xF0, 0x80, 0x00, 0x00, 0x06,
         0x0A, 0xF0, 0x80, 0x00, 0x00, 0x95, 0x0B, 0xF0, 0x80, 0x00, 0x00, 0x95}},
    {456, {0x80, 0x01, 0x01, 0x04, 0x91, 0x0F, 0x00, 0x00, 0x00, 0x04, 0xD2, 0x93, 0x05, 0x0F, 0xDD, 0x01, 0x00,
           0x01}},
    {474, {0x00, 0x13, 0x1C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0xF0, 0x80,
           0x00, 0x00, 0xF0, 0x0A, 0xF0, 0x80, 0x04, 0x78, 0x33, 0x0B, 0xF0, 0x80}},
    {kImageBytes - 9, {0xA0, 0x00, 0x00, 0xA0, 0x00, 0x00, 0xA0, 0x00, 0x00}},
}};

// xorshift32: the same sequence on every platform and library.
struct Random {
    std::uint32_t state;
    std::uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    std::uint32_t Below(std::uint32_t n) { return Next() % n; }
};

// One 24-bit word of code: an opcode byte from a small set, then operands; now and then a
// literal or an address that spans the whole byte range.
std::uint32_t CodeWord(Random& random)
{
    static constexpr std::uint8_t kOpcodes[] = {0x00, 0x02, 0x04, 0x06, 0x0A, 0x0B, 0x0F, 0x14, 0x20,
                                                0x24, 0x28, 0x2E, 0x40, 0x80, 0x91, 0xA0, 0xC0, 0xD2, 0xE8, 0xFF};
    switch (random.Below(8)) {
    case 0:  // no operation
        return 0x000000;
    case 1:  // move between registers
        return 0x0AF080u | (random.Below(4) << 16);
    case 2:  // immediate literal
        return random.Next() & 0xFFFFFF;
    default: {
        const std::uint32_t opcode = kOpcodes[random.Below(sizeof kOpcodes)];
        return (opcode << 16) | (random.Below(256) << 8) | random.Below(64);
    }
    }
}

// One 24-bit word of data: coefficient tables, a smooth curve with noise, the full range.
std::uint32_t DataWord(Random& random, std::size_t index)
{
    const std::uint32_t ramp = static_cast<std::uint32_t>((index * 2654435761u) >> 8) & 0xFFFF00;
    return (ramp | random.Below(256)) & 0xFFFFFF;
}

}  // namespace

int main(int argc, char** argv)
{
    std::uint32_t seed = kTestImageSeed;
    if (argc == 4 && std::strcmp(argv[1], "--seed") == 0) {
        char* end = nullptr;
        const unsigned long long value = std::strtoull(argv[2], &end, 0);
        // xorshift never leaves 0
        if (*argv[2] == '\0' || *end != '\0' || value == 0 || value > UINT32_MAX) {
            std::fprintf(stderr, "%s: --seed takes a number from 1 to 4294967295\n", argv[0]);
            return 64;
        }
        seed = static_cast<std::uint32_t>(value);
    } else if (argc != 2) {
        std::fprintf(stderr, "usage: %s [--seed N] OUTPUT\n", argv[0]);
        return 64;
    }
    const char* output = argv[argc - 1];

    std::vector<std::uint8_t> image(kImageBytes);
    Random random{seed};
    const std::size_t words = kImageBytes / 3;
    for (std::size_t w = 0; w < words; ++w) {
        std::uint32_t word;
        if (w >= words - kFillWords)
            word = 0xA00000;
        else if (w >= kBootWords && (w / 4096) % 5 == 4)
            word = DataWord(random, w);
        else
            word = CodeWord(random);
        image[3 * w] = static_cast<std::uint8_t>(word >> 16);
        image[3 * w + 1] = static_cast<std::uint8_t>(word >> 8);
        image[3 * w + 2] = static_cast<std::uint8_t>(word);
    }
    for (const Row& row : kFixedRows)
        for (std::size_t i = 0; i < row.bytes.size(); ++i)
            image[row.offset + i] = row.bytes[i];

    std::FILE* out = std::fopen(output, "wb");
    if (!out || std::fwrite(image.data(), 1, image.size(), out) != image.size() || std::fclose(out) != 0) {
        std::perror(output);
        return 1;
    }
    return 0;
}
