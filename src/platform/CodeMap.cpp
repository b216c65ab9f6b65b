/*
 * Parses the kernel's text list of mappings into a table and answers address lookups from it. Load
 * must run first and again whenever mappings may have changed; the lookups see only the last
 * snapshot. Region names point into the text buffer, so the next Load invalidates them.
 */
#include "platform/CodeMap.h"

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace tdm::platform {

namespace {

// Stops at the first character that is not a lower-case hex digit and leaves p on it, so the
// caller can check the separator. Without any digit the result is 0.
std::uintptr_t ReadHex(const char*& p, const char* end) {
    std::uintptr_t value = 0;
    while (p < end) {
        const char c = *p;
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        }
        if (digit < 0) {
            break;
        }
        value = value * 16 + static_cast<std::uintptr_t>(digit);
        ++p;
    }
    return value;
}

void SkipField(const char*& p, const char* end) {
    while (p < end && *p != ' ') {
        ++p;
    }
    while (p < end && *p == ' ') {
        ++p;
    }
}

}  // namespace

bool CodeMap::Load() {
    // Cleared first, so that a failed open leaves an empty map instead of the previous one.
    count_ = 0;
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    std::size_t used = 0;
    // One read may return only part of the list, so reading goes on until the end or a full
    // buffer. One byte stays free for the NUL.
    while (used + 1 < kTextBytes) {
        const ssize_t got = read(fd, text_ + used, kTextBytes - 1 - used);
        if (got <= 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    close(fd);
    text_[used] = '\0';
    char* line = text_;
    char* const stop = text_ + used;
    const char* previous_name = nullptr;
    std::uintptr_t previous_base = 0;
    while (line < stop && count_ < kMostRegions) {
        char* end = static_cast<char*>(std::memchr(line, '\n', static_cast<std::size_t>(stop - line)));
        // Without its newline the line may be incomplete, and a shortened address or path would be
        // misleading, so it is dropped.
        if (end == nullptr) {
            break;  // a cut last line
        }
        *end = '\0';
        const char* p = line;
        Region region;
        region.start = ReadHex(p, end);
        if (p < end && *p == '-') {
            ++p;
        }
        region.end = ReadHex(p, end);
        while (p < end && *p == ' ') {
            ++p;
        }
        // p stands on the permissions, such as "r-xp", whose third character is the execute flag.
        region.executable = end - p > 2 && p[2] == 'x';
        for (int field = 0; field < 4; ++field) {
            SkipField(p, end);  // perms, offset, device, inode
        }
        // Only a path starts with '/'; entries such as "[heap]" keep a null name.
        if (p < end && *p == '/') {
            const char* base_name = p;
            for (const char* q = p; q < end; ++q) {
                if (*q == '/') {
                    base_name = q + 1;
                }
            }
            region.name = base_name;
            const bool same = previous_name != nullptr && std::strcmp(previous_name, p) == 0;
            // Consecutive regions with the same full path share the first one's start: with
            // mappings at 0x7000 and 0x8000, address 0x8010 is described as offset 0x1010.
            region.base = same ? previous_base : region.start;
            previous_name = p;
            previous_base = region.base;
        } else {
            previous_name = nullptr;
        }
        regions_[count_++] = region;
        line = end + 1;
    }
    return true;
}

const CodeMap::Region* CodeMap::Find(std::uintptr_t address) const {
    for (std::size_t i = 0; i < count_; ++i) {
        // The end is exclusive, so an address on the border of two adjoining regions belongs to
        // the second.
        if (address >= regions_[i].start && address < regions_[i].end) {
            return &regions_[i];
        }
    }
    return nullptr;
}

bool CodeMap::IsCode(std::uintptr_t address) const {
    if (address < 0x10000) {
        return false;
    }
    const Region* region = Find(address);
    return region != nullptr && region->executable;
}

void CodeMap::Describe(std::uintptr_t address, char* text, std::size_t size) const {
    const auto low = static_cast<unsigned>(address & 0xFFFFFFFFu);
    const Region* region = Find(address);
    if (region != nullptr && region->name != nullptr) {
        std::snprintf(text, size < kTextSize ? size : kTextSize, "%08x %s+0x%x", low, region->name,
                      static_cast<unsigned>((address - region->base) & 0xFFFFFFFFu));
    } else {
        std::snprintf(text, size < kTextSize ? size : kTextSize, "%08x", low);
    }
}

}  // namespace tdm::platform
