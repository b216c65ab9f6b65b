// Letter case of ASCII text eight bytes at a time (as AsciiCase.h folds one
// byte: only 'A'-'Z' change).
#pragma once

#include <cstdint>

namespace tdm::foundation {

// AsciiLower applied to each of the eight bytes of `word` at once (the bytes
// of a name loaded into one register: the result is the same in either byte
// order).
constexpr std::uint64_t AsciiLowerWord(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    // Per byte, below 0x80 only: the high bit of low + (0x80 - 'A') is set
    // from 'A' on, that of low + (0x7F - 'Z') from past 'Z' on; no byte
    // carries into the next one.
    const std::uint64_t low = word & ~kHigh;
    const std::uint64_t from_a = low + (0x80 - 'A') * kOnes;
    const std::uint64_t past_z = low + (0x7F - 'Z') * kOnes;
    const std::uint64_t capitals = (from_a ^ past_z) & ~word & kHigh;
    return word | (capitals >> 2);
}

}  // namespace tdm::foundation
