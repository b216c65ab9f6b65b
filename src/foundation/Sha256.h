// SHA-256 digests (FIPS 180-4) and their text form.
//
// Packs list the digest of every file, a save records the digest of the
// pack.json it was made with, and the importer recognises the original
// executable by its digest. All of them exchange the digest as text: the 64
// lower-case hexadecimal digits of the 32 bytes, most significant first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tdm::foundation {

// Compresses `count` consecutive 64-byte blocks into the eight chaining words.
using Sha256BlockFunction = void (*)(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);

// An incremental hash: feed bytes with Update in pieces of any size, then read
// the digest with FinishHex. Not thread-safe; one object per computation.
class Sha256 {
public:
    // Uses the CPU's SHA extensions when it has them (asked at run time), the
    // portable code otherwise; the digest is the same either way.
    Sha256();
    // Uses the given block function (tests run each one on the same vectors).
    explicit Sha256(Sha256BlockFunction blocks);

    // Appends the bytes to the message. Cannot fail.
    void Update(std::span<const std::uint8_t> bytes);
    void Update(std::string_view bytes);

    // The digest of every byte appended so far, as 64 lower-case hex digits.
    // The object itself is left as it was, so more bytes may follow.
    std::string FinishHex() const;

private:
    void Append(const std::uint8_t* bytes, std::size_t size);

    Sha256BlockFunction blocks_;
    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> block_{};
    std::size_t block_used_ = 0;
    std::uint64_t total_bytes_ = 0;
};

// The digest of the bytes as text.
std::string Sha256Hex(std::span<const std::uint8_t> bytes);
std::string Sha256Hex(std::string_view bytes);

// The digest of the whole file as text; none when the file cannot be opened
// or a read fails (a directory, for one). No size limit. Any thread.
std::optional<std::string> Sha256File(const std::filesystem::path& path);

}  // namespace tdm::foundation
