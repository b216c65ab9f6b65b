#include "image/PngChunks.h"
#include "image/PngChunks_internal.h"

#include <zlib.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TDM_CHECKSUMS_X86 1
#endif

namespace tdm::image {
namespace {

constexpr std::uint32_t kAdlerBase = 65521;

#ifdef TDM_CHECKSUMS_X86
// Adds a vector run's lane sums to s1 and s2, reduced modulo 65521.
void AddLaneSums(const std::uint32_t* lanes1, const std::uint32_t* lanes2, int count, std::uint64_t& s1,
                 std::uint64_t& s2) {
    for (int k = 0; k < count; ++k) {
        s1 += lanes1[k];
        s2 += lanes2[k];
    }
    s1 %= kAdlerBase;
    s2 %= kAdlerBase;
}

// The bytes after the last whole vector step, one at a time, and the sum.
std::uint32_t FinishAdler(std::uint64_t s1, std::uint64_t s2, const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        s1 += p[i];
        s2 += s1;
    }
    return static_cast<std::uint32_t>((s2 % kAdlerBase) << 16 | (s1 % kAdlerBase));
}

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
        s2 += s1 * 32 * steps;
        __m256i sum1 = zero;    // byte sums so far in this run
        __m256i before = zero;  // the sum of sum1 before each step
        __m256i sum2 = zero;    // the weighted bytes
        do {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            before = _mm256_add_epi32(before, sum1);
            sum1 = _mm256_add_epi32(sum1, _mm256_sad_epu8(bytes, zero));
            sum2 = _mm256_add_epi32(sum2, _mm256_madd_epi16(_mm256_maddubs_epi16(bytes, weights), ones));
            p += 32;
        } while (--steps != 0);
        sum2 = _mm256_add_epi32(sum2, _mm256_slli_epi32(before, 5));
        alignas(32) std::uint32_t lanes1[8];
        alignas(32) std::uint32_t lanes2[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes1), sum1);
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes2), sum2);
        AddLaneSums(lanes1, lanes2, 8, s1, s2);
    }
    return FinishAdler(s1, s2, p, n);
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}

bool HasAvx512Bytes() {
    static const bool has = __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
    return has;
}

// The same sums 64 bytes a step in 512-bit registers: 86 steps (5504 bytes)
// a run keep every lane within 32 bits.
__attribute__((target("avx512f,avx512bw"))) std::uint32_t Adler32Avx512(std::uint32_t adler, const std::uint8_t* p,
                                                                        std::size_t n) {
    constexpr std::size_t kStepsPerRun = 86;
    std::uint64_t s1 = adler & 0xFFFF;
    std::uint64_t s2 = adler >> 16;
    alignas(64) static constexpr std::int8_t kWeights[64] = {
        64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43,
        42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21,
        20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1};
    const __m512i weights = _mm512_load_si512(kWeights);
    const __m512i ones = _mm512_set1_epi16(1);
    const __m512i zero = _mm512_setzero_si512();
    while (n >= 64) {
        std::size_t steps = n / 64 < kStepsPerRun ? n / 64 : kStepsPerRun;
        n -= steps * 64;
        s2 += s1 * 64 * steps;
        __m512i sum1 = zero;
        __m512i before = zero;
        __m512i sum2 = zero;
        do {
            const __m512i bytes = _mm512_loadu_si512(p);
            before = _mm512_add_epi32(before, sum1);
            sum1 = _mm512_add_epi32(sum1, _mm512_sad_epu8(bytes, zero));
            sum2 = _mm512_add_epi32(sum2, _mm512_madd_epi16(_mm512_maddubs_epi16(bytes, weights), ones));
            p += 64;
        } while (--steps != 0);
        sum2 = _mm512_add_epi32(sum2, _mm512_maskz_slli_epi32(0xFFFF, before, 6));  // zero-masked: GCC 12 warns of the plain form
        alignas(64) std::uint32_t lanes1[16];
        alignas(64) std::uint32_t lanes2[16];
        _mm512_store_si512(lanes1, sum1);
        _mm512_store_si512(lanes2, sum2);
        AddLaneSums(lanes1, lanes2, 16, s1, s2);
    }
    return FinishAdler(s1, s2, p, n);
}

bool HasCarrylessMultiply() {
    static const bool has = __builtin_cpu_supports("pclmul") != 0 && __builtin_cpu_supports("sse4.1") != 0;
    return has;
}

__attribute__((target("sse4.1,pclmul"))) inline __m128i Load(const std::uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// A 128-bit lane carried forward by the span of `k` onto the bytes `next`.
__attribute__((target("sse4.1,pclmul"))) inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// Folds the four 128-bit lanes x1-x4 (the last 64 bytes so far, in order)
// into one, carries it over the `n` bytes left (a multiple of 16), and
// reduces it to the 32-bit register (Barrett). The constants are the powers
// of x modulo the bit-reflected polynomial that each fold spans.
__attribute__((target("sse4.1,pclmul"))) std::uint32_t FinishFoldedLanes(__m128i x1, __m128i x2, __m128i x3,
                                                                          __m128i x4, const std::uint8_t* p,
                                                                          std::size_t n) {
    const __m128i fold1 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i fold32 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    x1 = Fold(x1, fold1, x2);
    x1 = Fold(x1, fold1, x3);
    x1 = Fold(x1, fold1, x4);
    while (n >= 16) {
        x1 = Fold(x1, fold1, Load(p));
        p += 16;
        n -= 16;
    }
    // 128 bits to 64, then to 32 and the Barrett reduction.
    x2 = _mm_clmulepi64_si128(x1, fold1, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), fold32, 0x00), x2);
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x2, low32), barrett, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

// The CRC register after `n` bytes, n a multiple of 16 and at least 64: four
// 128-bit lanes folded forward 64 bytes a step by carry-less multiplication.
__attribute__((target("sse4.1,pclmul"))) std::uint32_t Crc32Folded(std::uint32_t crc, const std::uint8_t* p,
                                                                    std::size_t n) {
    const __m128i fold4 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    __m128i x1 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = Load(p + 16);
    __m128i x3 = Load(p + 32);
    __m128i x4 = Load(p + 48);
    p += 64;
    n -= 64;
    while (n >= 64) {
        x1 = Fold(x1, fold4, Load(p));
        x2 = Fold(x2, fold4, Load(p + 16));
        x3 = Fold(x3, fold4, Load(p + 32));
        x4 = Fold(x4, fold4, Load(p + 48));
        p += 64;
        n -= 64;
    }
    return FinishFoldedLanes(x1, x2, x3, x4, p, n);
}

bool HasWideCarrylessMultiply() {
    static const bool has = HasCarrylessMultiply() && __builtin_cpu_supports("avx512f") != 0 &&
                            __builtin_cpu_supports("avx512vl") != 0 && __builtin_cpu_supports("vpclmulqdq") != 0;
    return has;
}

#define TDM_WIDE_CLMUL_TARGET __attribute__((target("avx512f,avx512vl,vpclmulqdq,sse4.1,pclmul")))

// Four 128-bit lanes at once: `x` carried forward by the span of `k` onto `next`.
TDM_WIDE_CLMUL_TARGET inline __m512i Fold512(__m512i x, __m512i k, __m512i next) {
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(x, k, 0x00), _mm512_clmulepi64_epi128(x, k, 0x11),
                                     next, 0x96);
}

// The same register after `n` bytes, n a multiple of 16 and at least 256:
// sixteen 128-bit lanes in four 512-bit registers folded forward 256 bytes a
// step, then into one register of the last 64 bytes, whose four lanes finish
// as above.
TDM_WIDE_CLMUL_TARGET std::uint32_t Crc32Folded512(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
    const __m512i fold16 = _mm512_set_epi64(0x01322d1430, 0x011542778a, 0x01322d1430, 0x011542778a, 0x01322d1430,
                                            0x011542778a, 0x01322d1430, 0x011542778a);
    const __m512i fold4 = _mm512_set_epi64(0x01c6e41596, 0x0154442bd4, 0x01c6e41596, 0x0154442bd4, 0x01c6e41596,
                                           0x0154442bd4, 0x01c6e41596, 0x0154442bd4);
    __m512i x0 = _mm512_xor_si512(_mm512_loadu_si512(p), _mm512_set_epi64(0, 0, 0, 0, 0, 0, 0, crc));
    __m512i x1 = _mm512_loadu_si512(p + 64);
    __m512i x2 = _mm512_loadu_si512(p + 128);
    __m512i x3 = _mm512_loadu_si512(p + 192);
    p += 256;
    n -= 256;
    while (n >= 256) {
        x0 = Fold512(x0, fold16, _mm512_loadu_si512(p));
        x1 = Fold512(x1, fold16, _mm512_loadu_si512(p + 64));
        x2 = Fold512(x2, fold16, _mm512_loadu_si512(p + 128));
        x3 = Fold512(x3, fold16, _mm512_loadu_si512(p + 192));
        p += 256;
        n -= 256;
    }
    x1 = Fold512(x0, fold4, x1);
    x2 = Fold512(x1, fold4, x2);
    x3 = Fold512(x2, fold4, x3);
    while (n >= 64) {
        x3 = Fold512(x3, fold4, _mm512_loadu_si512(p));
        p += 64;
        n -= 64;
    }
    // (The zero-masked extracts: GCC 12's unmasked ones warn of an unset operand.)
    return FinishFoldedLanes(_mm512_maskz_extracti32x4_epi32(0xF, x3, 0), _mm512_maskz_extracti32x4_epi32(0xF, x3, 1),
                             _mm512_maskz_extracti32x4_epi32(0xF, x3, 2), _mm512_maskz_extracti32x4_epi32(0xF, x3, 3),
                             p, n);
}
#endif

}  // namespace

std::uint32_t UpdateCrc32(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
#ifdef TDM_CHECKSUMS_X86
    return detail::UpdateCrc32On(HasWideCarrylessMultiply() ? detail::Crc32Path::kCarryless512
                                 : HasCarrylessMultiply()   ? detail::Crc32Path::kCarryless128
                                                            : detail::Crc32Path::kPortable,
                                 crc, p, n);
#else
    return detail::UpdateCrc32On(detail::Crc32Path::kPortable, crc, p, n);
#endif
}

namespace detail {

bool HasCrc32Path(Crc32Path path) {
    switch (path) {
        case Crc32Path::kPortable: return true;
#ifdef TDM_CHECKSUMS_X86
        case Crc32Path::kCarryless128: return HasCarrylessMultiply();
        case Crc32Path::kCarryless512: return HasWideCarrylessMultiply();
#endif
        default: return false;
    }
}

std::uint32_t UpdateCrc32On(Crc32Path path, std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
#ifdef TDM_CHECKSUMS_X86
    if (path == Crc32Path::kCarryless512 && n >= 256) {
        const std::size_t folded = n & ~static_cast<std::size_t>(15);
        crc = Crc32Folded512(crc, p, folded);
        p += folded;
        n -= folded;
    } else if (path != Crc32Path::kPortable && n >= 64) {
        const std::size_t folded = n & ~static_cast<std::size_t>(15);
        crc = Crc32Folded(crc, p, folded);
        p += folded;
        n -= folded;
    }
#else
    (void)path;
#endif
    // zlib's crc32 takes and gives the checksum, not the register.
    return static_cast<std::uint32_t>(crc32_z(crc ^ 0xFFFFFFFFu, p, n)) ^ 0xFFFFFFFFu;
}

}  // namespace detail

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    return UpdateCrc32(0xFFFFFFFFu, bytes.data(), bytes.size()) ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) { return UpdateAdler32(1, bytes); }

std::uint32_t UpdateAdler32(std::uint32_t adler, std::span<const std::uint8_t> bytes) {
#ifdef TDM_CHECKSUMS_X86
    return detail::UpdateAdler32On(HasAvx512Bytes() ? detail::Adler32Path::kAvx512
                                   : HasAvx2()      ? detail::Adler32Path::kAvx2
                                                    : detail::Adler32Path::kPortable,
                                   adler, bytes);
#else
    return detail::UpdateAdler32On(detail::Adler32Path::kPortable, adler, bytes);
#endif
}

namespace detail {

bool HasAdler32Path(Adler32Path path) {
    switch (path) {
        case Adler32Path::kPortable: return true;
#ifdef TDM_CHECKSUMS_X86
        case Adler32Path::kAvx2: return HasAvx2();
        case Adler32Path::kAvx512: return HasAvx512Bytes();
#endif
        default: return false;
    }
}

std::uint32_t UpdateAdler32On(Adler32Path path, std::uint32_t adler, std::span<const std::uint8_t> bytes) {
#ifdef TDM_CHECKSUMS_X86
    if (path == Adler32Path::kAvx512 && bytes.size() >= 128) {
        return Adler32Avx512(adler, bytes.data(), bytes.size());
    }
    if (path != Adler32Path::kPortable && bytes.size() >= 64) {
        return Adler32Avx2(adler, bytes.data(), bytes.size());
    }
#else
    (void)path;
#endif
    return static_cast<std::uint32_t>(adler32_z(adler, bytes.data(), bytes.size()));
}

}  // namespace detail

void AppendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void AppendPngChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data,
                    std::size_t size) {
    AppendBigEndian32(out, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) {
        out.insert(out.end(), data, data + size);
    }
    const std::uint32_t crc = UpdateCrc32(0xFFFFFFFFu, out.data() + typeAt, 4 + size) ^ 0xFFFFFFFFu;
    AppendBigEndian32(out, crc);
}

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
