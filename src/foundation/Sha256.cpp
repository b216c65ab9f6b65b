/*
 * Hashes a message of any length piece by piece and gives the digest as text. Update passes its
 * bytes to Append, which sends whole blocks to the chosen block function and keeps the remainder
 * in block_ for the next call. FinishHex pads a copy of that state, so it can be called between
 * updates. The one-shot helpers and Sha256File are built on the same object.
 */
#include "foundation/Sha256.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/Sha256_internal.h"

namespace tdm::foundation {

namespace {

constexpr std::size_t kBlockSize = 64;
// Where the 64-bit message length starts in the last padded block.
constexpr std::size_t kLengthOffset = 56;
constexpr std::size_t kFileChunk = 65536;

constexpr std::array<std::uint32_t, 8> kInitialState = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

// unique_ptr does not call its deleter on a null pointer, so a failed open does not reach fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

Sha256::Sha256() : Sha256(sha256::FastestBlocks()) {}

Sha256::Sha256(Sha256BlockFunction blocks) : blocks_(blocks), state_(kInitialState) {}

void Sha256::Update(std::span<const std::uint8_t> bytes) {
    Append(bytes.data(), bytes.size());
}

void Sha256::Update(std::string_view bytes) {
    Append(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Between calls block_used_ stays below 64, since a full block is compressed at once. Example:
// with 60 bytes held and 100 arriving, 4 fill the block, the next 64 are compressed directly and
// the last 32 are kept.
void Sha256::Append(const std::uint8_t* bytes, std::size_t size) {
    total_bytes_ += size;
    if (block_used_ > 0) {
        const std::size_t take = std::min(size, kBlockSize - block_used_);
        std::memcpy(block_.data() + block_used_, bytes, take);
        block_used_ += take;
        bytes += take;
        size -= take;
        // The input ran out before the block was full, so nothing is left to process.
        if (block_used_ < kBlockSize) {
            return;
        }
        blocks_(state_.data(), block_.data(), 1);
        block_used_ = 0;
    }
    // Whole blocks are compressed straight from the caller's bytes.
    const std::size_t whole = size / kBlockSize;
    if (whole > 0) {
        blocks_(state_.data(), bytes, whole);
        bytes += whole * kBlockSize;
        size -= whole * kBlockSize;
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
    // The marker byte and the 8 length bytes must fit behind the message. With 55 bytes left over,
    // used is 56 and one block is enough; with 56 it is 57, so this block is zero-filled and
    // compressed, and the length goes into another.
    if (used > kLengthOffset) {
        std::memset(block.data() + used, 0, kBlockSize - used);
        blocks_(state.data(), block.data(), 1);
        used = 0;
    }
    std::memset(block.data() + used, 0, kLengthOffset - used);
    const std::uint64_t total_bits = total_bytes_ * 8;
    for (int i = 0; i < 8; ++i) {
        // Most significant byte first: i = 0 takes the top 8 bits and i = 7 the lowest.
        block[kLengthOffset + i] = static_cast<std::uint8_t>(total_bits >> (56 - 8 * i));
    }
    blocks_(state.data(), block.data(), 1);

    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(64, '0');
    for (std::size_t word = 0; word < state.size(); ++word) {
        for (int nibble = 0; nibble < 8; ++nibble) {
            // The highest four bits come first, so the word 0x6a09e667 is written as "6a09e667".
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
        // A file whose size is an exact multiple of the chunk needs one more read, which returns 0
        // bytes and ends the loop.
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
