// MD5 message digests (RFC 1321).
//
// The cabinet reader checks every file it extracts from the original CDs
// against the MD5 digest recorded in the cabinet's file table. The bytes of a
// file stream through an `Md5` piece by piece as they are inflated; the digest
// is finished once at the end and compared with the recorded 16 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tdm::convert {

// A running digest. A fresh object holds the standard initial chaining words,
// an empty block buffer and a total of 0. Not thread-safe; one object per
// message.
class Md5 {
public:
    Md5();

    // Appends the bytes to the message; each full 64-byte block is transformed
    // at once, whole blocks straight from `bytes` without a copy. An empty span
    // changes nothing. Cannot fail.
    void Update(std::span<const std::uint8_t> bytes);

    // Appends the padding and the message length in bits, then writes the
    // digest: the four chaining words, each least significant byte first. The
    // object is spent afterwards (it is not reset).
    void Final(std::span<std::uint8_t, 16> digest);

private:
    // The 64-step compression function over `count` consecutive 64-byte
    // blocks (the block buffer, or whole blocks of the caller's bytes).
    void Transform(const std::uint8_t* blocks, std::size_t count);

    std::array<std::uint32_t, 4> state_;
    std::array<std::uint8_t, 64> block_{};
    std::uint64_t buffered_ = 0;
    std::uint64_t total_ = 0;
};

// The digest of the bytes in one call (a fresh Md5, one update, final).
std::array<std::uint8_t, 16> Md5Digest(std::span<const std::uint8_t> bytes);

// The 32 lower-case hexadecimal digits of a digest, two per byte, high nibble
// first.
std::string Md5Hex(std::span<const std::uint8_t, 16> digest);

}  // namespace tdm::convert
