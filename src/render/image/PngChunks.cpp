/*
 * Computes the CRC-32 and Adler-32 checksums PNG data needs and builds its chunks and header
 * fields. UpdateCrc32 carries the raw register, so a caller starts it at 0xFFFFFFFF and inverts
 * the final value, while the Adler functions carry the checksum itself. Long Adler inputs take the
 * AVX2 path where the processor has it, and the rest go to zlib with the same result.
 */
#include "render/image/PngChunks.h"

#include <zlib.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TDM_ADLER32_AVX2 1
#endif

namespace tdm::image {
namespace {

constexpr std::uint32_t kAdlerBase = 65521;

#ifdef TDM_ADLER32_AVX2
// 32 bytes a step: s1 gains the byte sum and s2 gains 32 times the s1 before
// the step plus the bytes weighted 32 down to 1. 173 steps (5536 bytes) keep
// every lane within 32 bits before the sums are reduced modulo 65521, as
// zlib's 5552-byte runs do.
__attribute__((target("avx2"))) std::uint32_t Adler32Avx2(std::uint32_t adler, const std::uint8_t* p,
                                                             std::size_t n) {
    constexpr std::size_t kStepsPerRun = 173;
    std::uint64_t s1 = adler & 0xFFFF;
    std::uint64_t s2 = adler >> 16;
    const __m256i weights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15,
                                             14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m256i ones = _mm256_set1_epi16(1);
    const __m256i zero = _mm256_setzero_si256();
    while (n >= 32) {
        std::size_t steps = n / 32 < kStepsPerRun ? n / 32 : kStepsPerRun;
        n -= steps * 32;
        // The s1 from before the run counts once for each byte of it, so it is added here in one
        // go, while s1 is still unchanged: 2 steps with s1 = 1 add 64.
        s2 += s1 * 32 * steps;
        __m256i sum1 = zero;    // byte sums so far in this run
        __m256i before = zero;  // the sum of sum1 before each step
        __m256i sum2 = zero;    // the weighted bytes
        do {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            // Must come before sum1 takes in this step's bytes, which the weights already count.
            before = _mm256_add_epi32(before, sum1);
            sum1 = _mm256_add_epi32(sum1, _mm256_sad_epu8(bytes, zero));
            // The bytes must be the first operand, the unsigned one. A pair reaches at most 255 x
            // (32 + 31) = 16065, so the signed 16-bit sums do not saturate.
            sum2 = _mm256_add_epi32(sum2, _mm256_madd_epi16(_mm256_maddubs_epi16(bytes, weights), ones));
            p += 32;
        } while (--steps != 0);
        // A lane of before reaches at most 2040 x (0 + 1 + ... + 172) = 30351120, so 32 times it
        // still fits in 32 bits.
        sum2 = _mm256_add_epi32(sum2, _mm256_slli_epi32(before, 5));
        alignas(32) std::uint32_t lanes1[8];
        alignas(32) std::uint32_t lanes2[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes1), sum1);
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes2), sum2);
        for (int k = 0; k < 8; ++k) {
            s1 += lanes1[k];
            s2 += lanes2[k];
        }
        s1 %= kAdlerBase;
        s2 %= kAdlerBase;
    }
    // At most 31 bytes are left, too few to overflow the 64-bit sums before the final reduction.
    for (std::size_t i = 0; i < n; ++i) {
        s1 += p[i];
        s2 += s1;
    }
    return static_cast<std::uint32_t>((s2 % kAdlerBase) << 16 | (s1 % kAdlerBase));
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#endif

}  // namespace

// Inverting on both sides turns register into checksum and back: the starting register 0xFFFFFFFF
// becomes 0, zlib's own starting value.
std::uint32_t UpdateCrc32(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
    // zlib's crc32 takes and gives the checksum, not the register.
    return static_cast<std::uint32_t>(crc32_z(crc ^ 0xFFFFFFFFu, p, n)) ^ 0xFFFFFFFFu;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) { return UpdateAdler32(1, bytes); }

std::uint32_t UpdateAdler32(std::uint32_t adler, std::span<const std::uint8_t> bytes) {
#ifdef TDM_ADLER32_AVX2
    if (bytes.size() >= 64 && HasAvx2()) {
        return Adler32Avx2(adler, bytes.data(), bytes.size());
    }
#endif
    return static_cast<std::uint32_t>(adler32_z(adler, bytes.data(), bytes.size()));
}

void AppendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void AppendPngChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data,
                    std::size_t size) {
    AppendBigEndian32(out, static_cast<std::uint32_t>(size));
    // An index, not a pointer, because the inserts below may move the vector's storage.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) {
        out.insert(out.end(), data, data + size);
    }
    // The CRC covers the four type letters and the data, but not the length field.
    const std::uint32_t crc = UpdateCrc32(0xFFFFFFFFu, out.data() + typeAt, 4 + size) ^ 0xFFFFFFFFu;
    AppendBigEndian32(out, crc);
}

// Both sizes go in high byte first, so a width of 640 becomes 00 00 02 80.
std::array<std::uint8_t, 13> PngHeader(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                                       std::uint8_t colourType) {
    std::array<std::uint8_t, 13> header{};
    for (int k = 0; k < 4; ++k) {
        header[k] = static_cast<std::uint8_t>(width >> (24 - 8 * k));
        header[4 + k] = static_cast<std::uint8_t>(height >> (24 - 8 * k));
    }
    header[8] = bitDepth;
    header[9] = colourType;
    return header;  // compression, filter and interlace methods 0
}

}  // namespace tdm::image
