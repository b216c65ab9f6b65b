/*
 * Creates files below an opened folder by walking from one directory descriptor to the next, so no
 * step resolves a whole path again. Open yields the starting descriptor, Create walks a relative
 * path down from a duplicate of it, and the NewFile it fills owns two descriptors: the new file
 * and the directory that holds it. The directory stays open so that Discard can remove the file by
 * name even after Close. Both classes are move-only in effect, with -1 marking a descriptor that
 * was given away or closed.
 */
#include "os/LinkFreeFolder.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/FileHandle.h"
#include "os/ReadOnlyFile.h"

namespace tdm::os {

namespace {

int OpenDirectoryAt(int parent, const char* name) {
    int descriptor = -1;
    do {
        descriptor = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// What stands at `name` in `parent`, links not followed; false when nothing does.
bool EntryKind(int parent, const char* name, mode_t& kind) {
    struct stat status {};
    if (::fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    kind = status.st_mode & S_IFMT;
    return true;
}

}  // namespace

NewFile::NewFile(NewFile&& other) noexcept
    : directory_(std::exchange(other.directory_, -1)), descriptor_(std::exchange(other.descriptor_, -1)),
      name_(std::move(other.name_)) {}

NewFile& NewFile::operator=(NewFile&& other) noexcept {
    if (this != &other) {
        Release();
        directory_ = std::exchange(other.directory_, -1);
        descriptor_ = std::exchange(other.descriptor_, -1);
        name_ = std::move(other.name_);
    }
    return *this;
}

NewFile::~NewFile() {
    Release();
}

void NewFile::Release() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (directory_ >= 0) {
        ::close(directory_);
        directory_ = -1;
    }
}

bool NewFile::Write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // WriteHandle takes a 32-bit length and returns an int, so a large span goes out in pieces
        // of at most 1 GiB, which fit both. When a later piece fails, the earlier ones are already
        // in the file.
        const std::size_t piece = std::min<std::size_t>(bytes.size(), 1u << 30);
        if (WriteHandle(descriptor_, bytes.data(), static_cast<std::uint32_t>(piece)) < 0) {
            return false;
        }
        bytes = bytes.subspan(piece);
    }
    // Reached without any write for an empty span, which therefore still fails on a closed or
    // moved-from file.
    return descriptor_ >= 0;
}

bool NewFile::Close() {
    if (descriptor_ < 0) {
        return false;
    }
    // The member becomes -1 before close reports its result, so a failed close is not repeated on
    // a number that may by then belong to another file.
    return ::close(std::exchange(descriptor_, -1)) == 0;
}

void NewFile::Discard() {
    if (descriptor_ >= 0) {
        ::close(std::exchange(descriptor_, -1));
    }
    // The removal needs directory_, so Release comes after it. Release sets directory_ to -1,
    // which makes a second Discard do nothing.
    if (directory_ >= 0 && !name_.empty()) {
        ::unlinkat(directory_, name_.c_str(), 0);
    }
    Release();
}

std::optional<LinkFreeFolder> LinkFreeFolder::Open(const std::filesystem::path& folder, std::string& reason) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        reason = ec.message();
        return std::nullopt;
    }
    int descriptor = -1;
    do {
        descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        reason = SystemErrorText(errno);
        return std::nullopt;
    }
    return LinkFreeFolder(descriptor);
}

LinkFreeFolder::LinkFreeFolder(LinkFreeFolder&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

LinkFreeFolder& LinkFreeFolder::operator=(LinkFreeFolder&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

LinkFreeFolder::~LinkFreeFolder() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

LinkFreeFolder::Outcome LinkFreeFolder::Create(std::string_view relative, NewFile& file) const {
    // The walk closes each directory as it leaves it; starting from a duplicate keeps descriptor_
    // open for the next Create.
    int directory = ::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
    if (directory < 0) {
        return Outcome::kFailed;
    }
    // Walks down the directories, each opened relative to the one before.
    std::size_t start = 0;
    // For "a/b/c.txt" this opens "a", then "b" inside it, and ends with start = 4, leaving "c.txt"
    // as the file name. A path without a slash skips the loop.
    for (std::size_t slash; (slash = relative.find('/', start)) != std::string_view::npos; start = slash + 1) {
        const std::string name(relative.substr(start, slash - start));
        int next = OpenDirectoryAt(directory, name.c_str());
        // EEXIST is accepted because another process may have made the directory since the open
        // failed. The second open below then decides, again refusing a link.
        if (next < 0 && errno == ENOENT && ::mkdirat(directory, name.c_str(), 0777) != 0 && errno != EEXIST) {
            ::close(directory);
            return Outcome::kFailed;
        }
        if (next < 0) {
            next = OpenDirectoryAt(directory, name.c_str());
        }
        if (next < 0) {
            mode_t kind = 0;
            // The failed open's error number does not reliably tell a link from a plain file, so
            // the entry itself is looked at before its parent is closed.
            const bool linked = EntryKind(directory, name.c_str(), kind) && kind == S_IFLNK;
            ::close(directory);
            return linked ? Outcome::kLinked : Outcome::kFailed;
        }
        ::close(directory);
        directory = next;
    }

    const std::string name(relative.substr(start));
    mode_t kind = 0;
    if (EntryKind(directory, name.c_str(), kind)) {
        if (kind == S_IFDIR) {
            ::close(directory);
            return Outcome::kFailed;
        }
        // Removing the entry never follows it: a link goes, not its target.
        if (::unlinkat(directory, name.c_str(), 0) != 0) {
            ::close(directory);
            return Outcome::kFailed;
        }
        // Only a regular file is replaced in the same call. After a link or special file was
        // removed, the caller gets the outcome and no file is created.
        if (kind != S_IFREG) {
            ::close(directory);
            return kind == S_IFLNK ? Outcome::kLinked : Outcome::kNotRegular;
        }
    }
    int descriptor = -1;
    do {
        // O_EXCL makes the open fail if anything has appeared at the name since the removal, so an
        // existing entry is never opened or truncated.
        descriptor = ::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        ::close(directory);
        return Outcome::kFailed;
    }
    // Both descriptors pass to the NewFile. A file the caller's object still held is closed by the
    // move assignment, but not removed.
    file = NewFile(directory, descriptor, name);
    return Outcome::kCreated;
}

}  // namespace tdm::os
