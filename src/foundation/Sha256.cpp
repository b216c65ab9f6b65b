#include "foundation/Sha256.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace tdm::foundation {

namespace {

constexpr std::size_t kBlockSize = 64;
// Where the 64-bit message length starts in the last padded block.
constexpr std::size_t kLengthOffset = 56;
constexpr std::size_t kFileChunk = 65536;

constexpr std::array<std::uint32_t, 8> kInitialState = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr std::uint32_t RotateRight(std::uint32_t value, int count) {
    return (value >> count) | (value << (32 - count));
}

std::uint32_t LoadBigEndian32(const std::uint8_t* bytes) {
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | static_cast<std::uint32_t>(bytes[3]);
}

// One application of the compression function to a 64-byte block.
void CompressBlock(std::array<std::uint32_t, 8>& state, const std::uint8_t* block) {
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
        h = g;
        g = f;
        f = e;
        e = d + temp1;
        d = c;
        c = b;
        b = a;
        a = temp1 + temp2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

Sha256::Sha256() : state_(kInitialState) {}

void Sha256::Update(std::span<const std::uint8_t> bytes) {
    Append(bytes.data(), bytes.size());
}

void Sha256::Update(std::string_view bytes) {
    Append(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void Sha256::Append(const std::uint8_t* bytes, std::size_t size) {
    total_bytes_ += size;
    if (block_used_ > 0) {
        const std::size_t take = std::min(size, kBlockSize - block_used_);
        std::memcpy(block_.data() + block_used_, bytes, take);
        block_used_ += take;
        bytes += take;
        size -= take;
        if (block_used_ < kBlockSize) {
            return;
        }
        CompressBlock(state_, block_.data());
        block_used_ = 0;
    }
    // Whole blocks are compressed straight from the caller's bytes.
    for (; size >= kBlockSize; bytes += kBlockSize, size -= kBlockSize) {
        CompressBlock(state_, bytes);
    }
    if (size > 0) {
        std::memcpy(block_.data(), bytes, size);
        block_used_ = size;
    }
}

std::string Sha256::FinishHex() const {
    std::array<std::uint32_t, 8> state = state_;
    std::array<std::uint8_t, kBlockSize> block = block_;
    std::size_t used = block_used_;

    block[used++] = 0x80;
    if (used > kLengthOffset) {
        std::memset(block.data() + used, 0, kBlockSize - used);
        CompressBlock(state, block.data());
        used = 0;
    }
    std::memset(block.data() + used, 0, kLengthOffset - used);
    const std::uint64_t total_bits = total_bytes_ * 8;
    for (int i = 0; i < 8; ++i) {
        block[kLengthOffset + i] = static_cast<std::uint8_t>(total_bits >> (56 - 8 * i));
    }
    CompressBlock(state, block.data());

    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(64, '0');
    for (std::size_t word = 0; word < state.size(); ++word) {
        for (int nibble = 0; nibble < 8; ++nibble) {
            text[word * 8 + nibble] = kDigits[(state[word] >> (28 - 4 * nibble)) & 0xf];
        }
    }
    return text;
}

std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
    Sha256 hash;
    hash.Update(bytes);
    return hash.FinishHex();
}

std::string Sha256Hex(std::string_view bytes) {
    Sha256 hash;
    hash.Update(bytes);
    return hash.FinishHex();
}

std::optional<std::string> Sha256File(const std::filesystem::path& path) {
    // The C library's open shares the file with other readers and writers.
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rbe"));
    if (!file) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> buffer(kFileChunk);
    Sha256 hash;
    while (true) {
        const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), file.get());
        hash.Update(std::span<const std::uint8_t>(buffer.data(), read));
        if (read < buffer.size()) {
            break;
        }
    }
    // A short read is either the end of the file or a failure (a directory
    // fails its first read); only the former gives a digest.
    if (std::ferror(file.get())) {
        return std::nullopt;
    }
    return hash.FinishHex();
}

}  // namespace tdm::foundation
