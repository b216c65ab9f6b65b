/*
 * Computes an MD5 digest over a message that may arrive in pieces of any length. Update keeps
 * bytes that do not fill a block in block_, with buffered_ as their count, and folds whole blocks
 * into the four words of state_ through TransformBlocks. Final sends its padding through Update as
 * well, so it takes the same path as the message, and then writes state_ out. Md5Digest makes
 * these calls for one whole message, and Md5Hex turns a finished digest into text.
 */
#include "convert/graphics/Md5.h"

#include <algorithm>
#include <cstring>

namespace tdm::convert {

namespace {

constexpr std::array<std::uint32_t, 4> kInitialState = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

constexpr std::size_t kBlockSize = 64;

// `count` must lie in 1 to 31, since a shift by 32 is undefined; the steps below use 4 to 23.
constexpr std::uint32_t RotateLeft(std::uint32_t value, int count) {
    return (value << count) | (value >> (32 - count));
}

// Built from single bytes, so neither the host's byte order nor the pointer's alignment matters.
// The casts come before the shifts because a byte would otherwise be promoted to a signed int,
// which 0x80 << 24 overflows.
std::uint32_t LoadLittleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// The four step kinds of the standard, a = b + ((a + f(b, c, d) + word +
// constant) <<< shift), each written so that the least work waits for b, the
// word finished by the step before: the word and constant are added first,
// and f is split so that its terms without b are ready early. The results are
// those of the standard's round functions: F = (b & c) | (~b & d),
// G = (b & d) | (c & ~d) (two terms without common bits, so their sum equals
// their union), H = b ^ c ^ d, I = c ^ (b | ~d).
inline void StepF(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t word,
                  std::uint32_t constant, int shift) {
    a += word + constant;
    a += d ^ (b & (c ^ d));
    a = RotateLeft(a, shift) + b;
}

inline void StepG(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t word,
                  std::uint32_t constant, int shift) {
    a += word + constant;
    a += c & ~d;
    a += b & d;
    a = RotateLeft(a, shift) + b;
}

inline void StepH(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t word,
                  std::uint32_t constant, int shift) {
    a += word + constant;
    a += b ^ (c ^ d);
    a = RotateLeft(a, shift) + b;
}

inline void StepI(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t word,
                  std::uint32_t constant, int shift) {
    a += word + constant;
    a += c ^ (b | ~d);
    a = RotateLeft(a, shift) + b;
}

// The 64-step compression function of the standard over whole blocks: the
// sixteen little-endian words of each block, the constants floor(abs(sin(i +
// 1)) * 2^32) and the shifts 7, 12, 17, 22 / 5, 9, 14, 20 / 4, 11, 16, 23 /
// 6, 10, 15, 21, the four results added into the chaining words.
void TransformBlocks(std::array<std::uint32_t, 4>& state, const std::uint8_t* blocks, std::size_t count) {
    // The chaining words live in locals across all blocks and are stored back once at the end.
    // With a count of 0 the state stays as it was.
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (; count > 0; --count, blocks += kBlockSize) {
        std::uint32_t x[16];
        for (int i = 0; i < 16; ++i) {
            x[i] = LoadLittleEndian32(blocks + 4 * i);
        }
        // The words from before the block are kept, because they are added back after the 64
        // steps.
        const std::uint32_t a0 = a, b0 = b, c0 = c, d0 = d;

        // The arguments rotate by one place per step, so each step updates the next variable and
        // no values need to be moved. After four steps the roles are back where they began. This
        // round takes the words in order.
        StepF(a, b, c, d, x[0], 0xd76aa478, 7);
        StepF(d, a, b, c, x[1], 0xe8c7b756, 12);
        StepF(c, d, a, b, x[2], 0x242070db, 17);
        StepF(b, c, d, a, x[3], 0xc1bdceee, 22);
        StepF(a, b, c, d, x[4], 0xf57c0faf, 7);
        StepF(d, a, b, c, x[5], 0x4787c62a, 12);
        StepF(c, d, a, b, x[6], 0xa8304613, 17);
        StepF(b, c, d, a, x[7], 0xfd469501, 22);
        StepF(a, b, c, d, x[8], 0x698098d8, 7);
        StepF(d, a, b, c, x[9], 0x8b44f7af, 12);
        StepF(c, d, a, b, x[10], 0xffff5bb1, 17);
        StepF(b, c, d, a, x[11], 0x895cd7be, 22);
        StepF(a, b, c, d, x[12], 0x6b901122, 7);
        StepF(d, a, b, c, x[13], 0xfd987193, 12);
        StepF(c, d, a, b, x[14], 0xa679438e, 17);
        StepF(b, c, d, a, x[15], 0x49b40821, 22);

        // Step i of this round, counted from 0, takes word (5i + 1) mod 16: 1, 6, 11, 0 and so on.
        StepG(a, b, c, d, x[1], 0xf61e2562, 5);
        StepG(d, a, b, c, x[6], 0xc040b340, 9);
        StepG(c, d, a, b, x[11], 0x265e5a51, 14);
        StepG(b, c, d, a, x[0], 0xe9b6c7aa, 20);
        StepG(a, b, c, d, x[5], 0xd62f105d, 5);
        StepG(d, a, b, c, x[10], 0x02441453, 9);
        StepG(c, d, a, b, x[15], 0xd8a1e681, 14);
        StepG(b, c, d, a, x[4], 0xe7d3fbc8, 20);
        StepG(a, b, c, d, x[9], 0x21e1cde6, 5);
        StepG(d, a, b, c, x[14], 0xc33707d6, 9);
        StepG(c, d, a, b, x[3], 0xf4d50d87, 14);
        StepG(b, c, d, a, x[8], 0x455a14ed, 20);
        StepG(a, b, c, d, x[13], 0xa9e3e905, 5);
        StepG(d, a, b, c, x[2], 0xfcefa3f8, 9);
        StepG(c, d, a, b, x[7], 0x676f02d9, 14);
        StepG(b, c, d, a, x[12], 0x8d2a4c8a, 20);

        // Here the word is (3i + 5) mod 16: 5, 8, 11, 14, 1 and so on.
        StepH(a, b, c, d, x[5], 0xfffa3942, 4);
        StepH(d, a, b, c, x[8], 0x8771f681, 11);
        StepH(c, d, a, b, x[11], 0x6d9d6122, 16);
        StepH(b, c, d, a, x[14], 0xfde5380c, 23);
        StepH(a, b, c, d, x[1], 0xa4beea44, 4);
        StepH(d, a, b, c, x[4], 0x4bdecfa9, 11);
        StepH(c, d, a, b, x[7], 0xf6bb4b60, 16);
        StepH(b, c, d, a, x[10], 0xbebfbc70, 23);
        StepH(a, b, c, d, x[13], 0x289b7ec6, 4);
        StepH(d, a, b, c, x[0], 0xeaa127fa, 11);
        StepH(c, d, a, b, x[3], 0xd4ef3085, 16);
        StepH(b, c, d, a, x[6], 0x04881d05, 23);
        StepH(a, b, c, d, x[9], 0xd9d4d039, 4);
        StepH(d, a, b, c, x[12], 0xe6db99e5, 11);
        StepH(c, d, a, b, x[15], 0x1fa27cf8, 16);
        StepH(b, c, d, a, x[2], 0xc4ac5665, 23);

        // Here the word is 7i mod 16: 0, 7, 14, 5 and so on.
        StepI(a, b, c, d, x[0], 0xf4292244, 6);
        StepI(d, a, b, c, x[7], 0x432aff97, 10);
        StepI(c, d, a, b, x[14], 0xab9423a7, 15);
        StepI(b, c, d, a, x[5], 0xfc93a039, 21);
        StepI(a, b, c, d, x[12], 0x655b59c3, 6);
        StepI(d, a, b, c, x[3], 0x8f0ccc92, 10);
        StepI(c, d, a, b, x[10], 0xffeff47d, 15);
        StepI(b, c, d, a, x[1], 0x85845dd1, 21);
        StepI(a, b, c, d, x[8], 0x6fa87e4f, 6);
        StepI(d, a, b, c, x[15], 0xfe2ce6e0, 10);
        StepI(c, d, a, b, x[6], 0xa3014314, 15);
        StepI(b, c, d, a, x[13], 0x4e0811a1, 21);
        StepI(a, b, c, d, x[4], 0xf7537e82, 6);
        StepI(d, a, b, c, x[11], 0xbd3af235, 10);
        StepI(c, d, a, b, x[2], 0x2ad7d2bb, 15);
        StepI(b, c, d, a, x[9], 0xeb86d391, 21);

        // Unsigned addition wraps at 2^32, as the algorithm requires. The sums are also the
        // starting words of the next block.
        a += a0;
        b += b0;
        c += c0;
        d += d0;
    }
    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
}

}  // namespace

Md5::Md5() : state_(kInitialState) {}

// Between calls buffered_ lies in 0 to 63. With 10 bytes waiting, 100 new ones first give 54 to
// fill the block, which is transformed; the other 46 are too few for a whole block and wait in
// block_.
void Md5::Update(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* data = bytes.data();
    std::size_t size = bytes.size();
    total_ += size;
    if (buffered_ > 0) {
        const std::size_t take = std::min<std::size_t>(size, kBlockSize - buffered_);
        std::memcpy(block_.data() + buffered_, data, take);
        buffered_ += take;
        data += take;
        size -= take;
        // The block is still not full, so all input has been taken and the bytes wait for the next
        // call.
        if (buffered_ < kBlockSize) {
            return;
        }
        Transform(block_.data(), 1);
        buffered_ = 0;
    }
    // Whole blocks are transformed straight from the caller's bytes.
    const std::size_t whole = size / kBlockSize;
    if (whole > 0) {
        Transform(data, whole);
        data += whole * kBlockSize;
        size -= whole * kBlockSize;
    }
    // At this point block_ is empty, because waiting bytes were either transformed above or caused
    // the early return. The rest can therefore go to the start of the buffer.
    if (size > 0) {
        std::memcpy(block_.data(), data, size);
        buffered_ = size;
    }
}

void Md5::Final(std::span<std::uint8_t, 16> digest) {
    // Taken before the padding, because Update also adds the padding bytes to total_. The count
    // wraps at 2^64, which is what the standard asks for.
    const std::uint64_t bit_count = total_ * 8;
    static constexpr std::uint8_t kPadStart = 0x80;
    static constexpr std::uint8_t kZero = 0;
    Update(std::span<const std::uint8_t>(&kPadStart, 1));
    // Stopping at 56 leaves exactly the 8 bytes of the length. A 3-byte message gets 0x80 and 52
    // zeros. A 60-byte one gets 0x80 and 3 zeros, which complete a block, and then 56 zeros in a
    // second block.
    while (buffered_ != 56) {
        Update(std::span<const std::uint8_t>(&kZero, 1));
    }
    std::array<std::uint8_t, 8> length{};
    for (std::size_t i = 0; i < length.size(); ++i) {
        length[i] = static_cast<std::uint8_t>(bit_count >> (8 * i));
    }
    // These 8 bytes fill the block, so this call runs the last transform and state_ is final
    // afterwards.
    Update(length);
    for (std::size_t word = 0; word < state_.size(); ++word) {
        for (std::size_t i = 0; i < 4; ++i) {
            // The low byte comes first: a word 0x67452301 is written as 01 23 45 67.
            digest[4 * word + i] = static_cast<std::uint8_t>(state_[word] >> (8 * i));
        }
    }
}

void Md5::Transform(const std::uint8_t* blocks, std::size_t count) {
    TransformBlocks(state_, blocks, count);
}

std::array<std::uint8_t, 16> Md5Digest(std::span<const std::uint8_t> bytes) {
    Md5 md5;
    md5.Update(bytes);
    std::array<std::uint8_t, 16> digest{};
    md5.Final(digest);
    return digest;
}

std::string Md5Hex(std::span<const std::uint8_t, 16> digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (const std::uint8_t byte : digest) {
        // A byte 0x4F gives '4' and then 'f'.
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

}  // namespace tdm::convert
