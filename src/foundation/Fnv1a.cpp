/*
 * Folds one byte at a time into a running value, so passing one call's result as the next call's
 * seed hashes the pieces as one sequence.
 */
#include "foundation/Fnv1a.h"

namespace tdm::foundation {

namespace {

constexpr std::uint32_t kFnv1a32Prime = 16777619u;

}  // namespace

std::uint32_t Fnv1a32(std::uint32_t seed, std::span<const std::uint8_t> bytes) {
    std::uint32_t value = seed;
    for (const std::uint8_t byte : bytes) {
        value = (value ^ byte) * kFnv1a32Prime;
    }
    return value;
}

std::uint32_t Fnv1a32(std::uint32_t seed, std::string_view bytes) {
    return Fnv1a32(seed, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace tdm::foundation
