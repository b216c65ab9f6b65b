#include "foundation/FileRead.h"

#include <cstdio>
#include <memory>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tdm::foundation {

namespace {

// Appends the whole file to `out`; false when it cannot be opened, is not a
// regular file, a read fails, or memory runs out. The open does not block, so
// a FIFO in place of a file is refused instead of waited on.
template <typename Bytes>
bool AppendFile(const std::filesystem::path& path, Bytes& out) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        return false;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return false;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(::fdopen(descriptor, "rb"), &std::fclose);
    if (!file) {
        ::close(descriptor);
        return false;
    }
    char buffer[1 << 16];
    std::size_t count = 0;
    try {
        while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
            out.insert(out.end(), buffer, buffer + count);
        }
    } catch (const std::bad_alloc&) {
        return false;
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
