/*
 * Makes anonymous in-memory files, maps shared views of them and writes to them through the
 * descriptor. MapFileView records the length of each view in a registry behind a mutex, and
 * UnmapFileView takes it out again for munmap. Views are shared mappings of the file, so bytes
 * written through WriteMappingBytes show in them.
 */
#include "platform/PageMapping.h"

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tdm::platform {

namespace {

// munmap needs the length that the caller of UnmapFileView does not pass.
class ViewRegistry {
public:
    void Add(void* view, std::size_t size) {
        const std::lock_guard<std::mutex> lock(mutex_);
        sizes_[view] = size;
    }
    // Finds and removes under one lock, so a second unmap of the same view gets false.
    bool Take(void* view, std::size_t& size) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = sizes_.find(view);
        if (it == sizes_.end()) {
            return false;
        }
        size = it->second;
        sizes_.erase(it);
        return true;
    }

private:
    std::mutex mutex_;
    std::unordered_map<void*, std::size_t> sizes_;
};

ViewRegistry& Views() {
    static ViewRegistry registry;
    return registry;
}

}  // namespace

OsHandle CreatePagefileMapping(std::uint32_t size) {
    if (size == 0) {
        return kNoOsHandle;
    }
    const int fd = ::memfd_create("tdm-pagefile", MFD_CLOEXEC);
    if (fd < 0) {
        return kNoOsHandle;
    }
    // A new memfd is empty; growing it gives the size and makes the bytes read as zero.
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        ::close(fd);
        return kNoOsHandle;
    }
    return fd;
}

void* MapFileView(OsHandle mapping, bool /*write*/, std::uint32_t offset, std::size_t size) {
    if (mapping < 0) {
        return nullptr;
    }
    // For a file of 65536 bytes and offset 4096 this maps 61440. An offset at or past the end is
    // refused, which also keeps the subtraction above zero.
    if (size == 0) {
        struct stat status {};
        if (::fstat(mapping, &status) != 0 || status.st_size <= static_cast<off_t>(offset)) {
            return nullptr;
        }
        size = static_cast<std::size_t>(status.st_size - static_cast<off_t>(offset));
    }
    void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, mapping, static_cast<off_t>(offset));
    if (view == MAP_FAILED) {
        return nullptr;
    }
    Views().Add(view, size);
    return view;
}

bool UnmapFileView(void* view) {
    std::size_t size = 0;
    // The entry goes before munmap frees the address: another thread may be given the same address
    // at once, and its new entry must not be the one removed.
    if (view == nullptr || !Views().Take(view, size)) {
        return false;
    }
    return ::munmap(view, size) == 0;
}

bool WriteMappingBytes(OsHandle mapping, std::uint64_t offset, const void* data, std::size_t size) {
    if (mapping < 0) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        // pwrite may take fewer bytes than asked, so the loop moves on by what was written. Size 0
        // succeeds without a call.
        const ssize_t written = ::pwrite(mapping, bytes, size, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        offset += static_cast<std::uint64_t>(written);
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool CloseOsHandle(OsHandle handle) {
    return handle >= 0 && ::close(handle) == 0;
}

}  // namespace tdm::platform
