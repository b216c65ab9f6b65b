#include "foundation/FileRead.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tdm::foundation {

namespace {

constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

// Appends the whole file to `out`; kUnreadable when it cannot be opened, is
// not a regular file, a read fails, or memory runs out, kTooLarge when it
// holds more than `limit` bytes. The open does not block, so a FIFO in place
// of a file is refused instead of waited on.
template <typename Bytes>
FileReadFailure AppendFile(const std::filesystem::path& path, std::uint64_t limit, Bytes& out) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        return FileReadFailure::kUnreadable;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return FileReadFailure::kUnreadable;
    }
    if (static_cast<std::uint64_t>(status.st_size) > limit) {
        ::close(descriptor);
        return FileReadFailure::kTooLarge;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(::fdopen(descriptor, "rb"), &std::fclose);
    if (!file) {
        ::close(descriptor);
        return FileReadFailure::kUnreadable;
    }
    char buffer[1 << 16];
    std::size_t count = 0;
    std::uint64_t total = 0;
    try {
        while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
            total += count;
            if (total > limit) {
                return FileReadFailure::kTooLarge;  // it grew while it was read
            }
            out.insert(out.end(), buffer, buffer + count);
        }
    } catch (const std::bad_alloc&) {
        return FileReadFailure::kUnreadable;
    }
    return std::ferror(file.get()) ? FileReadFailure::kUnreadable : FileReadFailure::kNone;
}

template <typename Bytes>
std::optional<Bytes> ReadFile(const std::filesystem::path& path, std::uint64_t limit, FileReadFailure& failure) {
    Bytes bytes;
    failure = AppendFile(path, limit, bytes);
    if (failure != FileReadFailure::kNone) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
    FileReadFailure failure = FileReadFailure::kNone;
    return ReadFile<std::string>(path, kNoLimit, failure);
}

std::optional<std::vector<std::uint8_t>> ReadBinaryFile(const std::filesystem::path& path) {
    FileReadFailure failure = FileReadFailure::kNone;
    return ReadFile<std::vector<std::uint8_t>>(path, kNoLimit, failure);
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::uint64_t limit,
                                        FileReadFailure& failure) {
    return ReadFile<std::string>(path, limit, failure);
}

std::optional<std::vector<std::uint8_t>> ReadBinaryFile(const std::filesystem::path& path, std::uint64_t limit,
                                                        FileReadFailure& failure) {
    return ReadFile<std::vector<std::uint8_t>>(path, limit, failure);
}

}  // namespace tdm::foundation
