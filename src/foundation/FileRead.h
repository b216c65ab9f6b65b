// Reading a whole file into memory, the one way every reader of documents,
// images and settings does it. A path that names anything but a regular file
// (a directory, a FIFO, a device: never waited on), a file that fails while it
// is read, or one too large for memory gives nothing rather than an exception
// or a short result.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tdm::foundation {

// The file's bytes; absent when it cannot be opened or read (a directory
// included).
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

// The same bytes as a byte vector.
std::optional<std::vector<std::uint8_t>> ReadBinaryFile(const std::filesystem::path& path);

// Why a read with a limit gave nothing.
enum class FileReadFailure {
    kNone,
    kUnreadable,  // cannot be opened or read, or not a regular file
    kTooLarge,    // more than the limit, when opened or while it was read
};

// ReadTextFile and ReadBinaryFile for a file of at most `limit` bytes: one
// that is larger when it is opened is refused unread, and one that grows past
// the limit while it is read is refused as soon as it does, so memory never
// grows past the limit and one read piece (64 KiB). `failure` says why
// nothing came back (kNone on success).
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::uint64_t limit,
                                        FileReadFailure& failure);
std::optional<std::vector<std::uint8_t>> ReadBinaryFile(const std::filesystem::path& path, std::uint64_t limit,
                                                        FileReadFailure& failure);

}  // namespace tdm::foundation
