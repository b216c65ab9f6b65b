// Which memory of this process can be read, for readers that follow pointers
// they cannot trust (a walk over a whole widget tree, say).
//
// A loaded map asks the kernel when a lookup reaches memory it knows
// nothing of, so a range unmapped or made PROT_NONE before the load is
// refused, never answered from an old list. It asks in the cheapest way the
// kernel offers:
//   MappingQuery: the mapping that covers the address, from PROCMAP_QUERY on
//                 /proc/self/maps (Linux 6.11 on); one call answers for the
//                 whole mapping.
//   PageCopy:     process_vm_readv of one byte of each page of the range
//                 (refused where the page is unmapped, PROT_NONE or cannot
//                 be brought in); one call answers for the range's pages.
//   MappingList:  the whole of /proc/self/maps, read at the load.
// The heap that brk grows and shrinks is asked of no one: it is readable
// from its start (read once from /proc/self/stat) up to the break the C
// library keeps (sbrk(0), no call), which is read at every lookup, so a
// heap shrunk since is seen at once. Everything else it finds readable it
// remembers for its life, one command or probe: memory unmapped after it
// was found readable is not seen until the next load. Any thread; one map
// per thread.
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

enum class MemoryQuery : std::uint8_t { kMappingQuery, kPageCopy, kMappingList };

class ReadableMemoryMap {
public:
    // Empty: every lookup is false until Load.
    ReadableMemoryMap() = default;

    // Forgets what was found and asks the kernel from now on, in the first
    // way it offers; false (and an empty map) when it offers none.
    bool Load();
    // The same in the given way; false (and an empty map) when the kernel
    // does not offer it.
    bool Load(MemoryQuery way);
    // Takes the given readable ranges instead and asks nothing (tests); they
    // need not be sorted.
    void Assign(std::vector<MemoryMapping> mappings);

    // True when every byte of [address, address + length) is readable (a
    // length of 0 asks about the byte at the address); false for null and
    // for a range that wraps around the address space.
    bool IsReadable(const void* address, std::size_t length) const;
    template <typename T>
    bool IsReadableObject(const T* object) const {
        return IsReadable(object, sizeof(T));
    }
    // How many bytes from the address, at most `length`, can be read before
    // the first unreadable one; 0 for null.
    std::size_t ReadablePrefix(const void* address, std::size_t length) const;

    // The way lookups ask; kMappingList also after Assign and when empty.
    MemoryQuery Way() const { return way_; }
    // The kernel calls the lookups have made since the load.
    std::size_t KernelCalls() const { return kernelCalls_; }
    // The readable mappings held (PageCopy holds none).
    std::size_t Size() const { return readable_.size(); }

private:
    const MemoryMapping* Covering(std::uintptr_t address) const;
    std::size_t MappingPrefix(std::uintptr_t first, std::size_t length) const;
    std::size_t PagePrefix(std::uintptr_t first, std::size_t length) const;
    bool LoadMappingList();
    bool InHeap(const MemoryMapping& mapping) const;

    MemoryQuery way_ = MemoryQuery::kMappingList;
    // Where the heap begins (0: no heap range; after Assign).
    std::uintptr_t heapStart_ = 0;
    // Readable mappings sorted by start: the list, or those queried so far.
    mutable std::vector<MemoryMapping> readable_;
    // Page numbers found readable, sorted (PageCopy).
    mutable std::vector<std::uintptr_t> pages_;
    mutable std::size_t kernelCalls_ = 0;
};

}  // namespace tdm::platform
