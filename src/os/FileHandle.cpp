#include "os/FileHandle.h"

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <unistd.h>

namespace tdm::os {

namespace {

// A handle holds a descriptor only when it is a non-negative int.
bool ToDescriptor(std::intptr_t handle, int& descriptor) {
    if (handle < 0 || handle > INT_MAX) {
        return false;
    }
    descriptor = static_cast<int>(handle);
    return true;
}

}  // namespace

std::intptr_t DuplicateStreamHandle(std::FILE* stream) {
    if (stream == nullptr) {
        return -1;
    }
    const int descriptor = ::fileno(stream);
    if (descriptor < 0) {
        return -1;
    }
    // F_DUPFD_CLOEXEC sets close-on-exec atomically; a separate fcntl would
    // leave a window in which a concurrent spawn inherits the descriptor.
    const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    return copy < 0 ? -1 : copy;
}

int WriteHandle(std::intptr_t handle, const void* bytes, std::uint32_t length) {
    int descriptor = -1;
    if (!ToDescriptor(handle, descriptor) || (bytes == nullptr && length != 0)) {
        return -1;
    }
    const char* next = static_cast<const char*>(bytes);
    std::size_t left = length;
    while (left > 0) {
        const ssize_t written = ::write(descriptor, next, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (written == 0) {
            // No progress and no error: give up rather than spin.
            return -1;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return length > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

void CloseHandle(std::intptr_t handle) {
    int descriptor = -1;
    if (ToDescriptor(handle, descriptor)) {
        ::close(descriptor);
    }
}

}  // namespace tdm::os
