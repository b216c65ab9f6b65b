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

}  // namespace tdm::foundation
