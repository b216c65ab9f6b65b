#include "foundation/FileReplace.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/FileRead.h"
#include "foundation/IniFile.h"

namespace tdm::foundation {

namespace {

// Keeps the temporary name within the usual 255-byte limit of one name.
constexpr std::size_t kMaxTempBaseLength = 200;
constexpr int kMaxTempAttempts = 100;

// Closes the descriptor when it goes out of scope, unless released.
class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    ~FdCloser() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Get() const { return fd_; }
    // Closes now and reports the result; close can be where a delayed write error shows.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string Reason(const std::filesystem::path& path, const char* what, int error_number) {
    return path.string() + ": " + what + ": " + std::strerror(error_number);
}

// A file replaced through a symbolic link keeps the link: the link's target is
// the file that gets the new content.
std::filesystem::path ResolveTarget(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
        return path;
    }
    std::filesystem::path target = std::filesystem::canonical(path, ec);
    return ec ? path : target;
}

// Creates a new, empty file beside the target with a name no other writer
// uses (this process id plus a counter; O_EXCL guards against leftovers).
int CreateTempFile(const std::filesystem::path& target, std::filesystem::path& temp_path, int& error_number) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = target.parent_path();
    const std::string base = target.filename().string().substr(0, kMaxTempBaseLength);
    for (int attempt = 0; attempt < kMaxTempAttempts; ++attempt) {
        const std::string name = "." + base + "." + std::to_string(::getpid()) + "." +
                                 std::to_string(counter.fetch_add(1)) + ".tmp";
        temp_path = folder.empty() ? std::filesystem::path(name) : folder / name;
        const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST) {
            error_number = errno;
            return -1;
        }
    }
    error_number = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::string_view bytes, int& error_number) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error_number = errno;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced does not
// undo a replacement that has already happened.
void SyncFolder(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool WriteTempFile(int fd, const std::filesystem::path& target, std::string_view bytes,
                   const std::filesystem::path& temp_path, Durability durability, std::string& error) {
    FdCloser closer(fd);
    int error_number = 0;
    if (!WriteAll(fd, bytes, error_number)) {
        error = Reason(temp_path, "cannot write", error_number);
        return false;
    }
    // A replaced file keeps its permission bits; a new one gets the usual
    // bits under the umask, as open gave it.
    struct stat old_status {};
    if (::stat(target.c_str(), &old_status) == 0 && S_ISREG(old_status.st_mode) &&
        ::fchmod(fd, old_status.st_mode & 07777) != 0) {
        error = Reason(temp_path, "cannot set permissions", errno);
        return false;
    }
    if (durability == Durability::kSynced && ::fsync(fd) != 0) {
        error = Reason(temp_path, "cannot flush", errno);
        return false;
    }
    if (!closer.Close()) {
        error = Reason(temp_path, "cannot close", errno);
        return false;
    }
    return true;
}

// Swaps the new file into the old one's place in one step and removes the old
// content from the temporary name. Some file systems write a file's data out
// at once when it is renamed over another (to spare a crash the empty file);
// the swap does not ask for that. False, with nothing changed, where there is
// no old file or the file system cannot swap: the caller renames instead.
bool ExchangeWithOld(const std::filesystem::path& temp_path, const std::filesystem::path& target) {
    struct stat old_status {};
    if (::lstat(target.c_str(), &old_status) != 0 || !S_ISREG(old_status.st_mode)) {
        return false;
    }
    if (::renameat2(AT_FDCWD, temp_path.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
        return false;
    }
    ::unlink(temp_path.c_str());
    return true;
}

}  // namespace

bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes, std::string& error,
                         Durability durability) {
    if (path.empty() || !path.has_filename()) {
        error = path.string() + ": not a file path";
        return false;
    }
    const std::filesystem::path target = ResolveTarget(path);
    std::filesystem::path temp_path;
    int error_number = 0;
    const int fd = CreateTempFile(target, temp_path, error_number);
    if (fd < 0) {
        error = Reason(target, "cannot create a temporary file", error_number);
        return false;
    }
    if (!WriteTempFile(fd, target, bytes, temp_path, durability, error)) {
        ::unlink(temp_path.c_str());
        return false;
    }
    if (durability == Durability::kUnsynced && ExchangeWithOld(temp_path, target)) {
        return true;
    }
    if (::rename(temp_path.c_str(), target.c_str()) != 0) {
        error = Reason(target, "cannot replace", errno);
        ::unlink(temp_path.c_str());
        return false;
    }
    if (durability == Durability::kSynced) {
        SyncFolder(target);
    }
    return true;
}

bool ReadFileForReplace(const std::filesystem::path& path, std::string_view missing_text, std::string& text) {
    if (std::optional<std::string> content = ReadTextFile(path)) {
        text = std::move(*content);
        return true;
    }
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found) {
        return false;
    }
    text = missing_text;
    return true;
}

}  // namespace tdm::foundation
