// Whole converted files as bytes, with the one message every content reader
// gives for a file it cannot open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tdm::content {

// Appends every byte of the file at `path` to `bytes`. False, with `bytes`
// untouched and `error` "<path>: cannot open (Import the game data again)",
// when the file cannot be opened or read (a directory or a special file too).
[[nodiscard]] bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                                 std::string& error);

// The whole file in place of `out`'s contents; ReadWholeFile's failures.
[[nodiscard]] bool ReadPackFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                                     std::string& error);

}  // namespace tdm::content
