// The 32-bit FNV-1a hash of a byte sequence.
//
// Used where a short, stable fingerprint of bytes is wanted (test harness
// checks of buffers and tables); not a defence against chosen collisions.
// Pure; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tdm::foundation {

// The customary starting value of the hash.
inline constexpr std::uint32_t kFnv1a32Seed = 2166136261u;

// For each byte: value = (value XOR byte) * 16777619, wrapping at 32 bits,
// starting from `seed`.
std::uint32_t Fnv1a32(std::uint32_t seed, std::span<const std::uint8_t> bytes);
std::uint32_t Fnv1a32(std::uint32_t seed, std::string_view bytes);

}  // namespace tdm::foundation
