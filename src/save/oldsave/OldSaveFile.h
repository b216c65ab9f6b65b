// Reading a whole old save into memory under a size limit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tdm::convert {

// The limit the callers that read old saves pass: 64 MiB.
inline constexpr std::uint64_t kOldSaveByteLimit = 64ull * 1024 * 1024;

// Reads the whole file at `path` into `bytes`. Opens without waiting, so a
// FIFO, socket, device or directory is refused at once with
// "<path>: not a regular file"; a file that cannot be opened or read gives
// "cannot read <path>", one larger than `limit` bytes
// "<path>: larger than <limit> bytes". On false `bytes` is empty; an empty
// file gives true and an empty vector. Any thread.
[[nodiscard]] bool ReadFileBytes(const std::string& path, std::uint64_t limit, std::vector<std::uint8_t>& bytes,
                                 std::string& error);

}  // namespace tdm::convert
