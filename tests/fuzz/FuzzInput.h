#pragma once
// The fuzzer's bytes taken a piece at a time; past the end every piece is zero or empty.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_rest(data, size) {}

    bool Empty() const { return m_rest.empty(); }

    std::uint8_t Byte()
    {
        const auto bytes = Bytes(1);
        return bytes.empty() ? 0 : bytes[0];
    }

    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }

    std::span<const std::uint8_t> Bytes(std::size_t count)
    {
        const auto taken = m_rest.first(std::min(count, m_rest.size()));
        m_rest = m_rest.subspan(taken.size());
        return taken;
    }

private:
    std::span<const std::uint8_t> m_rest;
};
