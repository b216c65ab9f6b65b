#include "convert/graphics/Md5.h"

#include <algorithm>

namespace tdm::convert {

namespace {

constexpr std::array<std::uint32_t, 4> kInitialState = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};

// floor(abs(sin(i + 1)) * 2^32), the per-step constants of the standard.
constexpr std::array<std::uint32_t, 64> kSineTable = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left rotations, four per round, used in turn by the round's sixteen steps.
constexpr std::array<int, 16> kShifts = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

constexpr std::uint32_t RotateLeft(std::uint32_t value, int count) {
    return (value << count) | (value >> (32 - count));
}

std::uint32_t LoadLittleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

Md5::Md5() : state_(kInitialState) {}

void Md5::Update(std::span<const std::uint8_t> bytes) {
    std::size_t used = 0;
    while (used < bytes.size()) {
        const std::size_t take = std::min<std::size_t>(bytes.size() - used, block_.size() - buffered_);
        std::copy_n(bytes.data() + used, take, block_.data() + buffered_);
        buffered_ += take;
        used += take;
        if (buffered_ == block_.size()) {
            Transform();
            buffered_ = 0;
        }
    }
    total_ += bytes.size();
}

void Md5::Final(std::span<std::uint8_t, 16> digest) {
    const std::uint64_t bit_count = total_ * 8;
    static constexpr std::uint8_t kPadStart = 0x80;
    static constexpr std::uint8_t kZero = 0;
    Update(std::span<const std::uint8_t>(&kPadStart, 1));
    while (buffered_ != 56) {
        Update(std::span<const std::uint8_t>(&kZero, 1));
    }
    std::array<std::uint8_t, 8> length{};
    for (std::size_t i = 0; i < length.size(); ++i) {
        length[i] = static_cast<std::uint8_t>(bit_count >> (8 * i));
    }
    Update(length);
    for (std::size_t word = 0; word < state_.size(); ++word) {
        for (std::size_t i = 0; i < 4; ++i) {
            digest[4 * word + i] = static_cast<std::uint8_t>(state_[word] >> (8 * i));
        }
    }
}

void Md5::Transform() {
    std::array<std::uint32_t, 16> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = LoadLittleEndian32(block_.data() + 4 * i);
    }
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        std::uint32_t mixed = 0;
        int word = 0;
        switch (round) {
            case 0:
                mixed = (b & c) | (~b & d);
                word = step;
                break;
            case 1:
                mixed = (d & b) | (~d & c);
                word = (5 * step + 1) % 16;
                break;
            case 2:
                mixed = b ^ c ^ d;
                word = (3 * step + 5) % 16;
                break;
            default:
                mixed = c ^ (b | ~d);
                word = (7 * step) % 16;
                break;
        }
        const std::uint32_t sum = a + mixed + kSineTable[step] + words[word];
        a = d;
        d = c;
        c = b;
        b = b + RotateLeft(sum, kShifts[round * 4 + step % 4]);
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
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
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

}  // namespace tdm::convert
