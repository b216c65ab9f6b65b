#include "foundation/FileRead.h"

#include <cstdio>
#include <memory>

namespace tdm::foundation {

namespace {

// Appends the whole file to `out`; false when it cannot be opened or a read
// fails (reading a directory fails with EISDIR).
template <typename Bytes>
bool AppendFile(const std::filesystem::path& path, Bytes& out) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rbe"), &std::fclose);
    if (!file) {
        return false;
    }
    char buffer[1 << 16];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        out.insert(out.end(), buffer, buffer + count);
    }
    return !std::ferror(file.get());
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
    std::string bytes;
    if (!AppendFile(path, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadBinaryFile(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    if (!AppendFile(path, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace tdm::foundation
