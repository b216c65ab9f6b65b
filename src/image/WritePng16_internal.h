// The ways the 16-bit frame writer widens RGB555 pixels to RGB bytes, for the
// tests that check each one the processor has. Internal to the writer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tdm::image::detail {

enum class WidenPath {
    kTable,  // one table load and one four-byte store a pixel
    kAvx2,   // 16 pixels a step in 256-bit registers, the rest by the table
    kAvx512, // 64 pixels a step by word gathers, multishifts and byte lookups (AVX-512 VBMI)
};

// Whether this processor can take the path.
[[nodiscard]] bool HasWidenPath(WidenPath path);

// The 3 * w bytes of `w` pixels (bit 15 ignored, each 5-bit channel c
// widened to c * 8 + c / 4) at `out`, which must have one spare byte past
// them (it may be written).
void WidenPixels(WidenPath path, const std::uint16_t* source, std::size_t w, std::uint8_t* out);

// The ways the writer takes the raw rows into the IDAT chunk's CRC register
// and the stream's Adler-32.
enum class ChecksumPath {
    kSeparate,  // UpdateCrc32, then UpdateAdler32
    kFused,     // one pass for both, 256 bytes a step (AVX-512 VNNI, VPCLMULQDQ), the rest as kSeparate
};

[[nodiscard]] bool HasChecksumPath(ChecksumPath path);
[[nodiscard]] ChecksumPath FastestChecksumPath();

// The CRC register and the Adler-32 carried on over the `n` bytes.
void UpdateRawChecksums(ChecksumPath path, std::uint32_t& crc, std::uint32_t& adler, const std::uint8_t* bytes,
                        std::size_t n);

// The same over bytes that come a piece at a time. On the fused path a piece
// is taken 256 bytes a step and the bytes short of a step are left: the
// caller hands them again at the start of its next piece, or to Finish.
struct RawChecksums {
    RawChecksums(ChecksumPath path, std::uint32_t crc, std::uint32_t adler);

    // How many of the `n` bytes were taken, from the first (all of them on
    // the separate path).
    std::size_t Take(const std::uint8_t* bytes, std::size_t n);
    // Takes all `n` bytes and gives the two values; the sums start again from
    // them.
    void Finish(const std::uint8_t* bytes, std::size_t n, std::uint32_t& crc, std::uint32_t& adler);

    // The state of the fused path between pieces.
    alignas(64) std::uint8_t lanes[256];  // the CRC's sixteen 128-bit lanes
    alignas(64) std::uint32_t sum1[16];   // the Adler-32 run's byte sums,
    alignas(64) std::uint32_t before[16]; // their sums before each step,
    alignas(64) std::uint32_t sum2[16];   // and the weighted bytes
    ChecksumPath path;
    std::uint32_t crc;         // the CRC register before the lanes
    std::uint64_t s1;          // the Adler-32's sums before the run
    std::uint64_t s2;
    std::size_t runChunks = 0; // 256-byte steps in the run
    bool folding = false;      // whether the lanes hold bytes
};

}  // namespace tdm::image::detail
