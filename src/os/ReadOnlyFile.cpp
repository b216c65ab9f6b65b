/*
 * Opens regular files and reads them by explicit offset. Open turns a path into a descriptor and
 * checks the descriptor rather than the path, so the file that was checked is the file ReadAt
 * later reads. The object owns the descriptor and closes it once; after a move the source holds -1
 * and its ReadAt fails.
 */
#include "os/ReadOnlyFile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tdm::os {

std::string SystemErrorText(int error_number) {
    char buffer[256];
    // The GNU form returns the text, which may or may not be the buffer.
    return std::string(::strerror_r(error_number, buffer, sizeof buffer));
}

std::optional<ReadOnlyFile> ReadOnlyFile::Open(const std::filesystem::path& path, std::string& reason) {
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        // Saved at once, because the stat below may overwrite errno.
        const int error_number = errno;
        // A socket cannot be opened at all (ENXIO): say what it is.
        struct stat status {};
        reason = ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)
                     ? "not a regular file"
                     : "cannot open (" + SystemErrorText(error_number) + ")";
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        // The text is built before close, which could change errno.
        reason = "cannot open (" + SystemErrorText(errno) + ")";
        ::close(descriptor);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        reason = "not a regular file";
        ::close(descriptor);
        return std::nullopt;
    }
    return ReadOnlyFile(descriptor, static_cast<std::uint64_t>(status.st_size));
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), size_(other.size_) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
        size_ = other.size_;
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

bool ReadOnlyFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const {
    if (descriptor_ < 0 || offset > static_cast<std::uint64_t>(INT64_MAX)) {
        return false;
    }
    // A zero-length read could not show whether the offset lies past the end, so the current size
    // is asked for: in a 10-byte file offset 10 succeeds and 11 fails.
    if (bytes.empty()) {
        struct stat status {};
        return ::fstat(descriptor_, &status) == 0 && offset <= static_cast<std::uint64_t>(status.st_size);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Each round continues after the bytes already read. Asking for 4 bytes at offset 8 of a
        // 10-byte file gets 2, then 0 at offset 10, and fails with the first 2 bytes of the span
        // already overwritten.
        const ssize_t got = ::pread(descriptor_, bytes.data() + done, bytes.size() - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            return false;  // the end of the file came first
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace tdm::os
