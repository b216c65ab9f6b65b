/*
 * Reads a whole file through the foundation layer and hands back its bytes in two ways:
 * ReadWholeFile appends to the caller's buffer, and ReadPackFileBytes builds on it to replace the
 * buffer.
 */
#include "content/PackFileBytes.h"

#include <optional>

#include "foundation/FileRead.h"

namespace tdm::content {

bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::optional<std::vector<std::uint8_t>> file = foundation::ReadBinaryFile(path);
    if (!file) {
        error = path.string() + ": cannot open (Import the game data again)";
        return false;
    }
    bytes.insert(bytes.end(), file->begin(), file->end());
    return true;
}

bool ReadPackFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error) {
    // Reading into a local vector first keeps `out` as it was when the read fails.
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error)) {
        return false;
    }
    out = std::move(bytes);
    return true;
}

}  // namespace tdm::content
