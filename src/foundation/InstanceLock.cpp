#include "foundation/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "foundation/Log.h"

namespace tdm::foundation {

namespace {

constexpr std::uint32_t kFnvOffsetBasis = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

// A holder that releases between our open and our flock leaves us locking a
// file that is no longer at the path; we then open afresh, a bounded number of times.
constexpr int kOpenAttempts = 8;

std::filesystem::path g_path;
int g_handle = -1;

// Whether the open file is still the file at the path (not unlinked or replaced).
bool IsFileAtPath(int handle, const std::filesystem::path& path) {
    struct stat open_file {};
    struct stat at_path {};
    if (::fstat(handle, &open_file) != 0 || ::lstat(path.c_str(), &at_path) != 0) {
        return false;
    }
    return open_file.st_dev == at_path.st_dev && open_file.st_ino == at_path.st_ino;
}

void LogFailure(const char* what, int error) {
    LogPrint("instance lock: cannot %s '%s': %s", what, g_path.c_str(), std::strerror(error));
}

}  // namespace

std::string InstanceLockFileName(std::u16string_view game_directory) {
    std::uint32_t hash = kFnvOffsetBasis;
    for (char16_t unit : game_directory) {
        std::uint32_t c = unit;
        if (c >= u'A' && c <= u'Z') {
            c += 32;
        } else if (c == u'/') {
            c = u'\\';
        }
        hash = (hash ^ c) * kFnvPrime;
    }
    char name[32];
    std::snprintf(name, sizeof name, "Tidemoor-%08x.lock", static_cast<unsigned>(hash));
    return name;
}

void InitInstanceLockPath(std::u16string_view game_directory) {
    std::error_code error;
    std::filesystem::path directory = std::filesystem::temp_directory_path(error);
    if (error) {
        directory.clear();
    }
    g_path = directory / InstanceLockFileName(game_directory);
    LogPrint("instance lock: '%s'", g_path.c_str());
}

const std::filesystem::path& InstanceLockPath() { return g_path; }

bool OpenInstanceLockFile() {
    if (g_handle >= 0) {
        return true;
    }
    if (g_path.empty()) {
        LogPrint("instance lock: cannot open: no lock path set");
        return false;
    }
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        const int handle = ::open(g_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (handle < 0) {
            if (errno == EINTR) {
                continue;
            }
            LogFailure("open", errno);
            return false;
        }
        if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(handle);
            if (error == EWOULDBLOCK) {
                return false;  // another instance holds it
            }
            if (error == EINTR) {
                continue;
            }
            LogFailure("lock", error);
            return false;
        }
        if (IsFileAtPath(handle, g_path)) {
            g_handle = handle;
            return true;
        }
        ::close(handle);
    }
    LogPrint("instance lock: cannot lock '%s': the file keeps being replaced", g_path.c_str());
    return false;
}

void ReleaseInstanceLock() {
    if (g_handle < 0) {
        return;
    }
    // Unlink while still holding the flock, so that no one can take the file we remove.
    ::unlink(g_path.c_str());
    ::close(g_handle);
    g_handle = -1;
}

}  // namespace tdm::foundation
