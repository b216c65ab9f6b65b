// Fixed-order integers read from bytes. Any thread.
#pragma once

#include <cstdint>

namespace tdm::render {

// The unsigned 32-bit big-endian number of the four bytes (any alignment,
// no bounds check: the caller has the four bytes).
inline std::uint32_t ReadU32BE(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           bytes[3];
}

}  // namespace tdm::render
