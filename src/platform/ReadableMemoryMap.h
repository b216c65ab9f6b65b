// The readable mappings of this process, read once from /proc/self/maps so
// that many lookups (a walk over a whole widget tree, say) cost one parse.
// A lookup answers as IsReadableMemory does: the range must lie inside one
// readable mapping. The map is a snapshot: mappings made or removed after
// Load are not seen until the next Load. Any thread; one map per thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tdm::platform {

// One line of /proc/self/maps: "start-end perms offset dev inode path".
struct MemoryMapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    bool readable = false;
};

// Reads the range and the read permission of one maps line; false for a
// line that does not start "start-end perms".
bool ParseMemoryMapping(std::string_view line, MemoryMapping& mapping);

class ReadableMemoryMap {
public:
    // Empty: every lookup is false until Load.
    ReadableMemoryMap() = default;

    // Reads the current mappings; false (and an empty map) when
    // /proc/self/maps cannot be read.
    bool Load();
    // Takes the given readable ranges instead (tests); they need not be sorted.
    void Assign(std::vector<MemoryMapping> mappings);

    // True when [address, address + length) lies inside one readable mapping;
    // false for null and for a range that wraps around the address space.
    bool IsReadable(const void* address, std::size_t length) const;
    template <typename T>
    bool IsReadableObject(const T* object) const {
        return IsReadable(object, sizeof(T));
    }

    std::size_t Size() const { return readable_.size(); }

private:
    // Readable mappings sorted by start.
    std::vector<MemoryMapping> readable_;
};

}  // namespace tdm::platform
