#include "image/WritePng16.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "foundation/FileReplace.h"
#include "image/PngChunks.h"
#include "image/WritePng16_internal.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TDM_WIDEN_X86 1
#endif

namespace tdm::image {
namespace {

using detail::WidenPath;
using detail::WidenPixels;

constexpr std::int64_t kMaxRawBytes = 0x7FFFFFFF;
constexpr std::size_t kStoredBlock = 65535;

// The three bytes red, green, blue of every RGB555 value (bit 15 clear), each
// 5-bit channel c widened to c * 8 + c / 4, in the first three bytes of an
// entry in memory order: one load and one four-byte store a pixel.
const std::array<std::uint32_t, 32768>& RgbOf555() {
    static const auto table = [] {
        auto entries = std::make_unique<std::array<std::uint32_t, 32768>>();
        for (std::uint32_t p = 0; p < 32768; ++p) {
            const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(((p >> 10) & 31) * 8 + ((p >> 10) & 31) / 4),
                                           static_cast<std::uint8_t>(((p >> 5) & 31) * 8 + ((p >> 5) & 31) / 4),
                                           static_cast<std::uint8_t>((p & 31) * 8 + (p & 31) / 4), 0};
            std::memcpy(&(*entries)[p], bytes, 4);
        }
        return entries;
    }();
    return *table;
}

void PutBigEndian32(std::uint8_t* at, std::uint32_t value) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                                   static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    std::memcpy(at, bytes, 4);
}

// The sizes of a frame's file; zero bytes for sizes that are refused.
struct Layout {
    std::size_t raw = 0;        // the rows with their filter bytes
    std::size_t zlib = 0;       // the IDAT data
    std::size_t file = 0;       // the whole file
};

Layout LayoutOf(const std::uint16_t* pixels, std::int32_t width, std::int32_t height, std::int32_t stride) {
    if (width < 0 || height < 0 || stride < width) {
        return {};
    }
    const std::int64_t rawBytes = static_cast<std::int64_t>(height) * (1 + 3 * static_cast<std::int64_t>(width));
    if (rawBytes > kMaxRawBytes || (pixels == nullptr && height > 0 && width > 0)) {
        return {};
    }
    Layout layout;
    layout.raw = static_cast<std::size_t>(rawBytes);
    const std::size_t blocks = layout.raw == 0 ? 1 : (layout.raw + kStoredBlock - 1) / kStoredBlock;
    layout.zlib = 2 + 5 * blocks + layout.raw + 4;
    layout.file = 8 + 25 + 12 + layout.zlib + 12;
    return layout;
}

// The IDAT chunk's CRC register and the Adler-32 of the raw rows, taken in
// stream order: every byte up to `done` is in the CRC, the raw ones among
// them also in the Adler-32.
struct Checksums {
    const std::uint8_t* done;  // the first byte not yet taken
    std::uint32_t crc = 0xFFFFFFFFu;
    std::uint32_t adler = 1;
    detail::RawChecksums raw{detail::FastestChecksumPath(), crc, adler};

    // The bytes from `done` to `to` are raw: takes what it can of them now.
    void Raw(const std::uint8_t* to) { done += raw.Take(done, static_cast<std::size_t>(to - done)); }
    // The raw bytes from `done` to `from` and then those from `from` to `to`,
    // which go into the CRC alone (block heads and the like).
    void CrcOnly(const std::uint8_t* from, const std::uint8_t* to) {
        raw.Finish(done, static_cast<std::size_t>(from - done), crc, adler);
        crc = UpdateCrc32(crc, from, static_cast<std::size_t>(to - from));
        raw.crc = crc;
        done = to;
    }
};

// The raw rows as stored deflate blocks of at most 65535 bytes, each head
// written when its block starts; the block that reaches the end is final.
// The raw bytes go into the checksums whenever TakeChecksums is called, and
// before each head, which goes into the CRC alone.
class StoredBlocks {
public:
    StoredBlocks(std::uint8_t* at, std::size_t total, Checksums& sums)
        : at_(at), rest_(total), sums_(sums) {}

    // Room for the next `n` raw bytes within the current block, or null where
    // they would cross into the next one.
    std::uint8_t* Within(std::size_t n) {
        if (left_ == 0) {
            StartBlock();
        }
        return n <= left_ ? at_ : nullptr;
    }
    void Advance(std::size_t n) {
        at_ += n;
        left_ -= n;
        rest_ -= n;
    }
    void Append(const std::uint8_t* bytes, std::size_t n) {
        while (n > 0) {
            if (left_ == 0) {
                StartBlock();
            }
            const std::size_t k = n < left_ ? n : left_;
            std::memcpy(at_, bytes, k);
            Advance(k);
            bytes += k;
            n -= k;
        }
    }
    // The one final empty block of no raw bytes.
    void EndEmpty() {
        if (!started_) {
            StartBlock();
        }
    }
    // The bytes written so far into the checksums (the fused path keeps
    // the last ones short of a 256-byte step for the next call).
    void TakeChecksums() { sums_.Raw(at_); }
    [[nodiscard]] std::uint8_t* end() const { return at_; }

private:
    void StartBlock() {
        const std::size_t length = rest_ < kStoredBlock ? rest_ : kStoredBlock;
        const auto bits = static_cast<std::uint16_t>(length);
        const auto complement = static_cast<std::uint16_t>(~bits);
        const std::uint8_t head[5] = {static_cast<std::uint8_t>(length == rest_ ? 1 : 0),
                                      static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                      static_cast<std::uint8_t>(complement),
                                      static_cast<std::uint8_t>(complement >> 8)};
        std::memcpy(at_, head, 5);
        sums_.CrcOnly(at_, at_ + 5);
        at_ += 5;
        left_ = length;
        started_ = true;
    }

    std::uint8_t* at_;
    std::size_t rest_;       // raw bytes not yet written
    std::size_t left_ = 0;   // raw bytes left in the current block
    bool started_ = false;
    Checksums& sums_;
};

#ifdef TDM_WIDEN_X86
bool CanWidenWithAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}

// Each 5-bit channel c of a 16-bit lane becomes c * 8 + c / 4.
__attribute__((target("avx2"))) inline __m256i WidenChannel(__m256i c) {
    return _mm256_or_si256(_mm256_slli_epi16(c, 3), _mm256_srli_epi16(c, 2));
}

// 16 pixels a step: the three channels widened in 16-bit lanes, red and
// green paired into one register, then each 8-pixel half shuffled into its
// 24 bytes (16 and 8). The last pixels go through the table.
__attribute__((target("avx2"))) void WidenAvx2(const std::uint16_t* source, std::size_t w, std::uint8_t* out) {
    const __m256i five = _mm256_set1_epi16(31);
    // Bytes 0-15 of a half: R G B of pixels 0-4 and R of pixel 5, from the
    // red/green pairs and the blue words of its 8 pixels.
    const __m256i pairsLow = _mm256_setr_epi8(0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10, 0, 1, -1, 2, 3,
                                              -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10);
    const __m256i blueLow = _mm256_setr_epi8(-1, -1, 0, -1, -1, 2, -1, -1, 4, -1, -1, 6, -1, -1, 8, -1, -1, -1, 0,
                                             -1, -1, 2, -1, -1, 4, -1, -1, 6, -1, -1, 8, -1);
    // Bytes 16-23: G B of pixel 5, R G B of pixels 6 and 7.
    const __m256i pairsHigh = _mm256_setr_epi8(11, -1, 12, 13, -1, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, 11,
                                               -1, 12, 13, -1, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i blueHigh = _mm256_setr_epi8(-1, 10, -1, -1, 12, -1, -1, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                              10, -1, -1, 12, -1, -1, 14, -1, -1, -1, -1, -1, -1, -1, -1);
    std::size_t x = 0;
    for (; x + 16 <= w; x += 16) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x));
        const __m256i red = WidenChannel(_mm256_and_si256(_mm256_srli_epi16(p, 10), five));
        const __m256i green = WidenChannel(_mm256_and_si256(_mm256_srli_epi16(p, 5), five));
        const __m256i blue = WidenChannel(_mm256_and_si256(p, five));
        const __m256i pairs = _mm256_or_si256(red, _mm256_slli_epi16(green, 8));
        const __m256i low = _mm256_or_si256(_mm256_shuffle_epi8(pairs, pairsLow), _mm256_shuffle_epi8(blue, blueLow));
        const __m256i high =
            _mm256_or_si256(_mm256_shuffle_epi8(pairs, pairsHigh), _mm256_shuffle_epi8(blue, blueHigh));
        std::uint8_t* at = out + 3 * x;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm256_castsi256_si128(low));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at + 16), _mm256_castsi256_si128(high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 24), _mm256_extracti128_si256(low, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at + 40), _mm256_extracti128_si256(high, 1));
    }
    WidenPixels(WidenPath::kTable, source + x, w - x, out + 3 * x);
}

bool CanWidenWithAvx512() {
    static const bool has = __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("avx512f") != 0 &&
                            __builtin_cpu_supports("avx512bw") != 0 && __builtin_cpu_supports("avx512vbmi") != 0;
    return has;
}

// 64 pixels (two registers of 32) give 192 bytes, three stores of 64. Each
// 8-byte group of a store holds channels of at most four neighbouring pixels,
// the first of them pixel (8 g) / 3 for group g of the 24: a word permute
// gathers those four pixels into the group's 64 bits, a multishift takes for
// each byte the 8 bits from its channel's lowest (red 10, green 5, blue 0 in
// its pixel's 16), and a byte lookup turns the low 5 of them into c * 8 +
// c / 4 (the table's two halves alike, so the sixth bit does not matter).
struct GatherIndexes {
    alignas(64) std::uint16_t pixels[3][32];  // the pixel of each word, 0-63
    alignas(64) std::uint8_t shifts[3][64];   // the bit each byte starts from
    alignas(64) std::uint8_t widened[64];     // c * 8 + c / 4 of c = i % 32
};
constexpr GatherIndexes MakeGatherIndexes() {
    GatherIndexes t{};
    for (int group = 0; group < 24; ++group) {
        const int first = 8 * group / 3;
        for (int i = 0; i < 4; ++i) {
            t.pixels[group / 8][4 * (group % 8) + i] = static_cast<std::uint16_t>(first + i < 63 ? first + i : 63);
        }
        for (int b = 0; b < 8; ++b) {
            const int at = 8 * group + b;
            const int channel = at % 3;
            t.shifts[group / 8][8 * (group % 8) + b] =
                static_cast<std::uint8_t>(16 * (at / 3 - first) + (channel == 0 ? 10 : channel == 1 ? 5 : 0));
        }
    }
    for (int i = 0; i < 64; ++i) {
        t.widened[i] = static_cast<std::uint8_t>((i % 32) * 8 + (i % 32) / 4);
    }
    return t;
}
constexpr GatherIndexes kGatherIndexes = MakeGatherIndexes();

#define TDM_WIDEN512_TARGET __attribute__((target("avx2,avx512f,avx512bw,avx512vbmi")))

// g++ 12's AVX-512 headers start some results from a self-initialised
// "undefined" register, which -Wmaybe-uninitialized reports once inlined.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The 64 bytes of store k of the pixels in `low` and `high`.
TDM_WIDEN512_TARGET inline __m512i GatherStore(__m512i low, __m512i high, __m512i pixels, __m512i shifts,
                                               __m512i widened) {
    const __m512i gathered = _mm512_permutex2var_epi16(low, pixels, high);
    return _mm512_permutexvar_epi8(_mm512_multishift_epi64_epi8(shifts, gathered), widened);
}

// The mask of the first `n` of 64 lanes (n may be above 64 or below 0).
inline std::uint64_t FirstLanes(std::ptrdiff_t n) {
    return n >= 64 ? ~std::uint64_t{0} : n <= 0 ? 0 : (std::uint64_t{1} << n) - 1;
}

// 64 pixels a step as above; the last 1-63 by masked loads and stores, so
// nothing past the 3 * w bytes is read or written.
TDM_WIDEN512_TARGET void WidenAvx512(const std::uint16_t* source, std::size_t w, std::uint8_t* out) {
    const __m512i pixels0 = _mm512_load_si512(kGatherIndexes.pixels[0]);
    const __m512i pixels1 = _mm512_load_si512(kGatherIndexes.pixels[1]);
    const __m512i pixels2 = _mm512_load_si512(kGatherIndexes.pixels[2]);
    const __m512i shifts0 = _mm512_load_si512(kGatherIndexes.shifts[0]);
    const __m512i shifts1 = _mm512_load_si512(kGatherIndexes.shifts[1]);
    const __m512i shifts2 = _mm512_load_si512(kGatherIndexes.shifts[2]);
    const __m512i widened = _mm512_load_si512(kGatherIndexes.widened);
    std::size_t x = 0;
    for (; x + 64 <= w; x += 64) {
        const __m512i low = _mm512_loadu_si512(source + x);
        const __m512i high = _mm512_loadu_si512(source + x + 32);
        std::uint8_t* at = out + 3 * x;
        _mm512_storeu_si512(at, GatherStore(low, high, pixels0, shifts0, widened));
        _mm512_storeu_si512(at + 64, GatherStore(low, high, pixels1, shifts1, widened));
        _mm512_storeu_si512(at + 128, GatherStore(low, high, pixels2, shifts2, widened));
    }
    if (x < w) {
        const auto rest = static_cast<std::ptrdiff_t>(w - x);
        const __m512i low = _mm512_maskz_loadu_epi16(static_cast<__mmask32>(FirstLanes(rest)), source + x);
        const __m512i high = _mm512_maskz_loadu_epi16(static_cast<__mmask32>(FirstLanes(rest - 32)), source + x + 32);
        std::uint8_t* at = out + 3 * x;
        _mm512_mask_storeu_epi8(at, FirstLanes(3 * rest), GatherStore(low, high, pixels0, shifts0, widened));
        _mm512_mask_storeu_epi8(at + 64, FirstLanes(3 * rest - 64), GatherStore(low, high, pixels1, shifts1, widened));
        _mm512_mask_storeu_epi8(at + 128, FirstLanes(3 * rest - 128),
                                GatherStore(low, high, pixels2, shifts2, widened));
    }
}
#pragma GCC diagnostic pop
#undef TDM_WIDEN512_TARGET
#endif

#ifdef TDM_WIDEN_X86
bool CanSumFused() {
    static const bool has = __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
                            __builtin_cpu_supports("avx512vl") != 0 && __builtin_cpu_supports("avx512vnni") != 0 &&
                            __builtin_cpu_supports("vpclmulqdq") != 0 && __builtin_cpu_supports("pclmul") != 0;
    return has;
}

#define TDM_FUSED_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512vnni,vpclmulqdq,pclmul")))

#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
// Takes `chunks` steps of 256 bytes into both checksums in one pass, each
// 64-byte load serving both: the carry-less multiplies of the CRC and the byte
// sums of the Adler-32 run on different units. The CRC folds sixteen 128-bit
// lanes 256 bytes a step; the lanes, read as 256 bytes of message, have the
// CRC of all the bytes folded (Finish takes it from them). The Adler-32 sums
// 64 bytes a step as UpdateAdler32 does, its lanes reduced every 84 steps so
// no 32-bit lane overflows.
constexpr std::uint32_t kAdlerModulus = 65521;
constexpr std::size_t kChunksPerRun = 21;  // 84 steps of 64 bytes

TDM_FUSED_TARGET void EndRun(detail::RawChecksums& sums) {
    const __m512i sum1 = _mm512_load_si512(sums.sum1);
    const __m512i sum2 = _mm512_add_epi32(_mm512_load_si512(sums.sum2),
                                          _mm512_maskz_slli_epi32(0xFFFF, _mm512_load_si512(sums.before), 6));
    // The byte sums sit in the low half of each 64-bit lane; the weighted
    // ones are added up in 64 bits, both halves apart.
    const __m512i low32 = _mm512_set1_epi64(0xFFFFFFFF);
    sums.s2 = (sums.s2 + sums.s1 * 256 * sums.runChunks +
               static_cast<std::uint64_t>(_mm512_reduce_add_epi64(_mm512_and_si512(sum2, low32))) +
               static_cast<std::uint64_t>(_mm512_reduce_add_epi64(_mm512_srli_epi64(sum2, 32)))) %
              kAdlerModulus;
    sums.s1 = (sums.s1 + static_cast<std::uint64_t>(_mm512_reduce_add_epi64(sum1))) % kAdlerModulus;
    const __m512i zero = _mm512_setzero_si512();
    _mm512_store_si512(sums.sum1, zero);
    _mm512_store_si512(sums.before, zero);
    _mm512_store_si512(sums.sum2, zero);
    sums.runChunks = 0;
}

TDM_FUSED_TARGET void TakeFused(detail::RawChecksums& sums, const std::uint8_t* p, std::size_t chunks) {
    const __m512i fold16 = _mm512_set_epi64(0x01322d1430, 0x011542778a, 0x01322d1430, 0x011542778a, 0x01322d1430,
                                            0x011542778a, 0x01322d1430, 0x011542778a);
    alignas(64) static constexpr std::int8_t kWeights[64] = {
        64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43,
        42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21,
        20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1};
    const __m512i weights = _mm512_load_si512(kWeights);
    const __m512i zero = _mm512_setzero_si512();
    __m512i x[4];
    if (sums.folding) {
        for (int k = 0; k < 4; ++k) {
            x[k] = _mm512_load_si512(sums.lanes + 64 * k);
        }
    } else {
        // The first step: the bytes themselves, the register in the first 32 bits.
        x[0] = _mm512_xor_si512(_mm512_loadu_si512(p),
                                _mm512_maskz_mov_epi32(1, _mm512_set1_epi32(static_cast<int>(sums.crc))));
        for (int k = 1; k < 4; ++k) {
            x[k] = _mm512_loadu_si512(p + 64 * k);
        }
    }
    __m512i sum1 = _mm512_load_si512(sums.sum1);
    __m512i before = _mm512_load_si512(sums.before);
    __m512i sum2 = _mm512_load_si512(sums.sum2);
    bool folding = sums.folding;
    for (; chunks != 0; --chunks) {
        for (int k = 0; k < 4; ++k) {
            const __m512i bytes = _mm512_loadu_si512(p + 64 * k);
            if (folding) {
                x[k] = _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(x[k], fold16, 0x00),
                                                 _mm512_clmulepi64_epi128(x[k], fold16, 0x11), bytes, 0x96);
            }
            before = _mm512_add_epi32(before, sum1);
            sum1 = _mm512_add_epi32(sum1, _mm512_sad_epu8(bytes, zero));
            sum2 = _mm512_dpbusd_epi32(sum2, bytes, weights);
        }
        folding = true;
        p += 256;
        if (++sums.runChunks == kChunksPerRun) {
            _mm512_store_si512(sums.sum1, sum1);
            _mm512_store_si512(sums.before, before);
            _mm512_store_si512(sums.sum2, sum2);
            EndRun(sums);
            sum1 = zero;
            before = zero;
            sum2 = zero;
        }
    }
    _mm512_store_si512(sums.sum1, sum1);
    _mm512_store_si512(sums.before, before);
    _mm512_store_si512(sums.sum2, sum2);
    for (int k = 0; k < 4; ++k) {
        _mm512_store_si512(sums.lanes + 64 * k, x[k]);
    }
    sums.folding = folding;
}
#pragma GCC diagnostic pop
#undef TDM_FUSED_TARGET
#endif

// Writes row y's filter byte and pixels at `row`, and up to one byte past
// them, which the next bytes of the file overwrite.
void WidenRow(WidenPath path, const std::uint16_t* source, std::size_t w, std::uint8_t* row) {
    row[0] = 0;  // filter None
    WidenPixels(path, source, w, row + 1);
}

WidenPath FastestWidenPath() {
#ifdef TDM_WIDEN_X86
    if (CanWidenWithAvx512()) {
        return WidenPath::kAvx512;
    }
    if (CanWidenWithAvx2()) {
        return WidenPath::kAvx2;
    }
#endif
    return WidenPath::kTable;
}

// The checksums are taken a batch at a time, while the bytes just written are
// still in the cache.
constexpr std::size_t kChecksumBatch = 4096;

// The whole file of `layout.file` bytes at `file`.
void EncodeInto(const std::uint16_t* pixels, std::int32_t width, std::int32_t height, std::int32_t stride,
                const Layout& layout, std::uint8_t* file) {
    std::uint8_t* at = file;
    std::memcpy(at, kPngSignature.data(), kPngSignature.size());
    at += kPngSignature.size();
    const auto header = PngHeader(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 8, 2);
    PutBigEndian32(at, static_cast<std::uint32_t>(header.size()));
    std::memcpy(at + 4, "IHDR", 4);
    std::memcpy(at + 8, header.data(), header.size());
    PutBigEndian32(at + 8 + header.size(), UpdateCrc32(0xFFFFFFFFu, at + 4, 4 + header.size()) ^ 0xFFFFFFFFu);
    at += 12 + header.size();

    // IDAT: its length and type, then the stream written in place.
    PutBigEndian32(at, static_cast<std::uint32_t>(layout.zlib));
    std::uint8_t* const type = at + 4;
    std::memcpy(type, "IDAT\x78\x01", 6);
    Checksums sums{type};
    sums.CrcOnly(type, type + 6);
    StoredBlocks stream(type + 6, layout.raw, sums);
    const WidenPath path = FastestWidenPath();
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t rowBytes = 1 + 3 * w;
    // A row that crosses into the next block is widened here first; the
    // spare byte is the last four-byte store's.
    std::vector<std::uint8_t> crossing;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const std::uint16_t* source = pixels + y * static_cast<std::size_t>(stride);
        if (std::uint8_t* row = stream.Within(rowBytes)) {
            WidenRow(path, source, w, row);
            stream.Advance(rowBytes);
        } else {
            if (crossing.empty()) {
                crossing.resize(rowBytes + 1);
            }
            WidenRow(path, source, w, crossing.data());
            stream.Append(crossing.data(), rowBytes);
        }
        if (static_cast<std::size_t>(stream.end() - sums.done) >= kChecksumBatch) {
            stream.TakeChecksums();
        }
    }
    stream.EndEmpty();
    sums.CrcOnly(stream.end(), stream.end());
    at = stream.end();
    PutBigEndian32(at, sums.adler);
    at += 4;
    PutBigEndian32(at, UpdateCrc32(sums.crc, sums.done, static_cast<std::size_t>(at - sums.done)) ^ 0xFFFFFFFFu);
    at += 4;
    PutBigEndian32(at, 0);
    std::memcpy(at + 4, "IEND", 4);
    PutBigEndian32(at + 8, UpdateCrc32(0xFFFFFFFFu, at + 4, 4) ^ 0xFFFFFFFFu);
}

}  // namespace

namespace detail {

bool HasWidenPath(WidenPath path) {
    switch (path) {
        case WidenPath::kTable: return true;
#ifdef TDM_WIDEN_X86
        case WidenPath::kAvx2: return CanWidenWithAvx2();
        case WidenPath::kAvx512: return CanWidenWithAvx512();
#endif
        default: return false;
    }
}

bool HasChecksumPath(ChecksumPath path) {
    switch (path) {
        case ChecksumPath::kSeparate: return true;
#ifdef TDM_WIDEN_X86
        case ChecksumPath::kFused: return CanSumFused();
#endif
        default: return false;
    }
}

ChecksumPath FastestChecksumPath() {
#ifdef TDM_WIDEN_X86
    if (CanSumFused()) {
        return ChecksumPath::kFused;
    }
#endif
    return ChecksumPath::kSeparate;
}

RawChecksums::RawChecksums(ChecksumPath path, std::uint32_t crc, std::uint32_t adler)
    : lanes{}, sum1{}, before{}, sum2{}, path(path), crc(crc), s1(adler & 0xFFFF), s2(adler >> 16) {}

std::size_t RawChecksums::Take(const std::uint8_t* bytes, std::size_t n) {
#ifdef TDM_WIDEN_X86
    if (path == ChecksumPath::kFused) {
        TakeFused(*this, bytes, n / 256);
        return n / 256 * 256;
    }
#endif
    crc = UpdateCrc32(crc, bytes, n);
    const auto adler = UpdateAdler32(static_cast<std::uint32_t>(s2 << 16 | s1), std::span(bytes, n));
    s1 = adler & 0xFFFF;
    s2 = adler >> 16;
    return n;
}

void RawChecksums::Finish(const std::uint8_t* bytes, std::size_t n, std::uint32_t& crcOut, std::uint32_t& adlerOut) {
#ifdef TDM_WIDEN_X86
    if (runChunks != 0) {
        EndRun(*this);
    }
    if (folding) {
        crc = UpdateCrc32(0, lanes, sizeof lanes);
        folding = false;
    }
#endif
    const ChecksumPath kept = path;
    path = ChecksumPath::kSeparate;
    Take(bytes, n);
    path = kept;
    crcOut = crc;
    adlerOut = static_cast<std::uint32_t>(s2 << 16 | s1);
}

void UpdateRawChecksums(ChecksumPath path, std::uint32_t& crc, std::uint32_t& adler, const std::uint8_t* bytes,
                        std::size_t n) {
    RawChecksums sums(path, crc, adler);
    const std::size_t taken = sums.Take(bytes, n);
    sums.Finish(bytes + taken, n - taken, crc, adler);
}

void WidenPixels(WidenPath path, const std::uint16_t* source, std::size_t w, std::uint8_t* out) {
#ifdef TDM_WIDEN_X86
    if (path == WidenPath::kAvx2) {
        WidenAvx2(source, w, out);
        return;
    }
    if (path == WidenPath::kAvx512) {
        WidenAvx512(source, w, out);
        return;
    }
#endif
    (void)path;
    const std::array<std::uint32_t, 32768>& rgb = RgbOf555();
    for (std::size_t x = 0; x < w; ++x) {
        std::memcpy(out, &rgb[source[x] & 0x7FFF], 4);
        out += 3;
    }
}

}  // namespace detail

bool EncodePng16(const std::uint16_t* pixels, std::int32_t width, std::int32_t height, std::int32_t stride,
                 std::vector<std::uint8_t>& out) {
    const Layout layout = LayoutOf(pixels, width, height, stride);
    if (layout.file == 0) {
        return false;
    }
    try {
        std::vector<std::uint8_t> file(layout.file);
        EncodeInto(pixels, width, height, stride, layout, file.data());
        out = std::move(file);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool WritePng16(const std::filesystem::path& path, const std::uint16_t* pixels, std::int32_t width,
                std::int32_t height, std::int32_t stride) {
    const Layout layout = LayoutOf(pixels, width, height, stride);
    if (layout.file == 0) {
        return false;
    }
    std::unique_ptr<std::uint8_t[]> file;
    try {
        // Every byte is written by the encoder: no zero fill first.
        file = std::make_unique_for_overwrite<std::uint8_t[]>(layout.file);
        EncodeInto(pixels, width, height, stride, layout, file.get());
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Whole or not at all: a write that fails part-way leaves the old file.
    std::string error;
    return foundation::ReplaceFileContents(
        path, std::string_view(reinterpret_cast<const char*>(file.get()), layout.file), error,
        foundation::Durability::kUnsynced);
}

}  // namespace tdm::image
