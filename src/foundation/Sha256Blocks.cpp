// The compression function of SHA-256 over whole 64-byte blocks: portable C++
// and the CPU's SHA extensions, chosen once at run time.
#include "foundation/Sha256_internal.h"

#include <array>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
// Where this is not defined, the preprocessor takes the name as 0 in the #if lines below and the
// portable branches are built.
#define TDM_SHA256_X86 1
#endif

namespace tdm::foundation::sha256 {

namespace {

constexpr std::size_t kBlockSize = 64;

// The alignment is required by _mm_load_si128 in ShaNiBlocks, which loads four constants at a time
// and may fault on an unaligned address.
alignas(16) constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// The count must be 1 to 31: a count of 0 would shift by 32, which is undefined for a 32-bit
// value.
constexpr std::uint32_t RotateRight(std::uint32_t value, int count) {
    return (value >> count) | (value << (32 - count));
}

// Putting the word together from single bytes works with any host byte order and any alignment.
// The bytes 01 02 03 04 give 0x01020304.
std::uint32_t LoadBigEndian32(const std::uint8_t* bytes) {
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | static_cast<std::uint32_t>(bytes[3]);
}

// Expands the block's 16 words to a schedule of 64, runs 64 rounds on copies of the chaining words
// and adds the outcome to the state. The additions rely on unsigned arithmetic wrapping at 32
// bits.
void PortableBlock(std::uint32_t* state, const std::uint8_t* block) {
    std::uint32_t schedule[64];
    for (int i = 0; i < 16; ++i) {
        schedule[i] = LoadBigEndian32(block + 4 * i);
    }
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 =
            RotateRight(schedule[i - 15], 7) ^ RotateRight(schedule[i - 15], 18) ^ (schedule[i - 15] >> 3);
        const std::uint32_t s1 =
            RotateRight(schedule[i - 2], 17) ^ RotateRight(schedule[i - 2], 19) ^ (schedule[i - 2] >> 10);
        schedule[i] = schedule[i - 16] + s0 + schedule[i - 7] + s1;
    }

    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t sum1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
        const std::uint32_t choose = (e & f) ^ (~e & g);
        const std::uint32_t temp1 = h + sum1 + choose + kRoundConstants[i] + schedule[i];
        const std::uint32_t sum0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t temp2 = sum0 + majority;
        // The shift runs from h down to a, so each old value is moved on before it is overwritten.
        // e needs the old d, and temp1 and temp2 must be computed before any of this.
        h = g;
        g = f;
        f = e;
        e = d + temp1;
        d = c;
        c = b;
        b = a;
        a = temp1 + temp2;
    }
    // The words from before the block are added in, which chains this block to the preceding ones.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

#if TDM_SHA256_X86

// The SHA-NI round instruction works on the chaining words in the register
// order ABEF / CDGH; the message words of a block are big-endian.
__attribute__((target("sha,ssse3,sse4.1"))) void ShaNiBlocks(std::uint32_t* state, const std::uint8_t* blocks,
                                                               std::size_t count) {
    // Shuffle mask that reverses the four bytes within each 32-bit lane, turning big-endian
    // message words into native ones.
    const __m128i byte_swap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // From the lowest lane up, this shuffle gives b a d c and the next one h g f e. Joining their
    // halves then yields f e b a and h g d c, which is ABEF and CDGH read from the top lane down.
    const __m128i dcba = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(dcba, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, dcba, 0xF0);

    for (; count > 0; --count, blocks += kBlockSize) {
        const __m128i abef_before = abef;
        const __m128i cdgh_before = cdgh;
        // w[g % 4] holds the message words 4g .. 4g + 3 of the schedule.
        __m128i w[4];
#pragma GCC unroll 16
        for (int group = 0; group < 16; ++group) {
            // Four registers serve as a ring. From group 4 on, this slot still holds the words
            // from 16 places back, which the new words are computed from and then replace.
            __m128i& words = w[group % 4];
            if (group < 4) {
                words = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * group)),
                                         byte_swap);
            } else {
                // W[t-16] + s0(W[t-15]), plus W[t-7], plus s1(W[t-2]).
                __m128i next = _mm_sha256msg1_epu32(words, w[(group + 1) % 4]);
                // The shift by one word selects W[t-7]. In group 4, with t = 16, it takes words 9
                // to 11 from w[2] and word 12 from w[3].
                next = _mm_add_epi32(next, _mm_alignr_epi8(w[(group + 3) % 4], w[(group + 2) % 4], 4));
                words = _mm_sha256msg2_epu32(next, w[(group + 3) % 4]);
            }
            __m128i input = _mm_add_epi32(
                words, _mm_load_si128(reinterpret_cast<const __m128i*>(kRoundConstants.data() + 4 * group)));
            // Each instruction does two rounds and returns the new ABEF, while the old ABEF
            // becomes the new CDGH. The two variables therefore swap roles here, and the second
            // call below swaps them back.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, input);
            // The round instruction reads just the two low lanes, so the upper two inputs are
            // moved down for the second pair of rounds.
            input = _mm_shuffle_epi32(input, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, input);
        }
        abef = _mm_add_epi32(abef, abef_before);
        cdgh = _mm_add_epi32(cdgh, cdgh_before);
    }

    // Undoes the reordering from the start: the lanes become a b e f and g h c d, and the two
    // stores below put a to d and e to h back in memory order.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

bool AskCpuForShaExtensions() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
        return false;
    }
    // Both bits are taken now because the next query overwrites ecx.
    const bool ssse3 = (ecx & bit_SSSE3) != 0;
    const bool sse41 = (ecx & bit_SSE4_1) != 0;
    // A return of 0 means the processor does not offer this cpuid leaf, so the extensions count as
    // absent.
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) {
        return false;
    }
    const bool sha = (ebx & bit_SHA) != 0;
    return ssse3 && sse41 && sha;
}

#endif

}  // namespace

void PortableBlocks(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count) {
    for (; count > 0; --count, blocks += kBlockSize) {
        PortableBlock(state, blocks);
    }
}

bool CpuHasShaExtensions() {
#if TDM_SHA256_X86
    // A function-local static is initialised once, even when several threads arrive together, so
    // later calls skip cpuid.
    static const bool has = AskCpuForShaExtensions();
    return has;
#else
    return false;
#endif
}

void ShaExtensionBlocks(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count) {
#if TDM_SHA256_X86
    ShaNiBlocks(state, blocks, count);
#else
    PortableBlocks(state, blocks, count);
#endif
}

Sha256BlockFunction FastestBlocks() {
    // The choice is kept for the whole run, so a default Sha256 costs no new detection.
    static const Sha256BlockFunction chosen = CpuHasShaExtensions() ? &ShaExtensionBlocks : &PortableBlocks;
    return chosen;
}

}  // namespace tdm::foundation::sha256
