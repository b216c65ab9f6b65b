// Reading a whole file into memory, the one way every reader of documents,
// images and settings does it. A path that names a directory, or a file that
// fails while it is read, gives nothing rather than an exception or a short
// result.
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
