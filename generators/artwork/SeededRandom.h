#pragma once
// A fixed-seed generator of our own (splitmix64): the standard library's distributions give
// different numbers on different library implementations, and the art must not change.

#include <cstdint>

namespace artwork {

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [-1, 1).
    double NextSigned()
    {
        constexpr double MANTISSA_SCALE = 1.0 / 9007199254740992.0; // 2^-53
        return static_cast<double>(Next() >> 11) * MANTISSA_SCALE * 2.0 - 1.0;
    }

private:
    std::uint64_t m_state;
};

} // namespace artwork
