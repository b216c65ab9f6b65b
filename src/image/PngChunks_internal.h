// The ways UpdateCrc32 and UpdateAdler32 can take, for the tests that check each one the
// processor has against zlib. Internal to the PNG framing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tdm::image::detail {

enum class Crc32Path {
    kPortable,      // zlib's crc32 alone
    kCarryless128,  // four 128-bit lanes folded 64 bytes a step (PCLMULQDQ)
    kCarryless512,  // sixteen lanes folded 256 bytes a step (AVX-512 VPCLMULQDQ)
};

// Whether this processor can take the path.
[[nodiscard]] bool HasCrc32Path(Crc32Path path);
// UpdateCrc32 along the given path (one the processor has).
[[nodiscard]] std::uint32_t UpdateCrc32On(Crc32Path path, std::uint32_t crc, const std::uint8_t* bytes,
                                          std::size_t n);

enum class Adler32Path {
    kPortable,  // zlib's adler32 alone
    kAvx2,      // 32 bytes a step
    kAvx512,    // 64 bytes a step (AVX-512 BW)
};

[[nodiscard]] bool HasAdler32Path(Adler32Path path);
[[nodiscard]] std::uint32_t UpdateAdler32On(Adler32Path path, std::uint32_t adler,
                                            std::span<const std::uint8_t> bytes);

}  // namespace tdm::image::detail
