#include "platform/ReadableMemoryMap.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace tdm::platform {

bool ParseMemoryMapping(std::string_view line, MemoryMapping& mapping) {
    const char* first = line.data();
    const char* last = line.data() + line.size();
    auto result = std::from_chars(first, last, mapping.start, 16);
    if (result.ec != std::errc() || result.ptr == last || *result.ptr != '-') {
        return false;
    }
    result = std::from_chars(result.ptr + 1, last, mapping.end, 16);
    if (result.ec != std::errc() || last - result.ptr < 2 || result.ptr[0] != ' ') {
        return false;
    }
    mapping.readable = result.ptr[1] == 'r';
    return true;
}

bool ReadableMemoryMap::Load() {
    readable_.clear();
    // Read whole with plain reads: the kernel writes the text on demand,
    // which is most of the cost; no stream or line copies on top of it.
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    std::string text;
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
    close(fd);
    std::vector<MemoryMapping> found;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        MemoryMapping mapping;
        if (ParseMemoryMapping(line, mapping) && mapping.readable && mapping.end > mapping.start) {
            found.push_back(mapping);
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    Assign(std::move(found));
    return true;
}

void ReadableMemoryMap::Assign(std::vector<MemoryMapping> mappings) {
    std::erase_if(mappings, [](const MemoryMapping& m) { return !m.readable || m.end <= m.start; });
    std::sort(mappings.begin(), mappings.end(),
              [](const MemoryMapping& a, const MemoryMapping& b) { return a.start < b.start; });
    readable_ = std::move(mappings);
}

bool ReadableMemoryMap::IsReadable(const void* address, std::size_t length) const {
    if (address == nullptr) {
        return false;
    }
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(address);
    if (length > UINTPTR_MAX - first) {
        return false;
    }
    // The last mapping that starts at or before the address.
    auto after = std::upper_bound(readable_.begin(), readable_.end(), first,
                                  [](std::uintptr_t value, const MemoryMapping& m) { return value < m.start; });
    if (after == readable_.begin()) {
        return false;
    }
    const MemoryMapping& mapping = *std::prev(after);
    return first < mapping.end && mapping.end - first >= length;
}

}  // namespace tdm::platform
