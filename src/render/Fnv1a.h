// FNV-1a hashes fed piece by piece, the digests the renderer's self-test
// drivers and the sprite bank log: 32-bit (the foundation's Fnv1a32, basis
// 2166136261) and 64-bit (prime 0x100000001B3, started at the drivers'
// 0x14650FB0739D0383).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/Fnv1a.h"

namespace tdm::render {

struct Fnv1a32 {
    std::uint32_t state = foundation::kFnv1a32Seed;

    void Bytes(const std::uint8_t* bytes, std::size_t size) { state = foundation::Fnv1a32(state, {bytes, size}); }
    void Byte(std::uint8_t byte) { Bytes(&byte, 1); }
    // The text's bytes and its terminating zero.
    void Text(std::string_view text) {
        Bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        Byte(0);
    }
    void U16(std::uint16_t value) {
        Byte(static_cast<std::uint8_t>(value));
        Byte(static_cast<std::uint8_t>(value >> 8));
    }
    void U32(std::uint32_t value) {
        U16(static_cast<std::uint16_t>(value));
        U16(static_cast<std::uint16_t>(value >> 16));
    }
};

struct Fnv1a64 {
    std::uint64_t state = 0x14650FB0739D0383ull;

    void Byte(std::uint8_t byte) { state = (state ^ byte) * 0x100000001B3ull; }
    void U16(std::uint16_t value) {
        Byte(static_cast<std::uint8_t>(value));
        Byte(static_cast<std::uint8_t>(value >> 8));
    }
    // The low 32 bits of state xor (state >> 32).
    std::uint32_t Folded() const { return static_cast<std::uint32_t>(state ^ (state >> 32)); }
};

}  // namespace tdm::render
