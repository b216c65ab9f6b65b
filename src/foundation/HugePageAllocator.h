// An allocator for large pixel buffers that are touched at scattered places
// (rain drops, sprites and lights over a 4K world buffer). Blocks of 2 MiB
// and more start on a 2 MiB boundary and are offered to the kernel for
// transparent huge pages, so such a frame needs a few dozen TLB entries
// instead of thousands; smaller blocks come from the ordinary heap. Where
// huge pages are off, or on a system without them, the memory is ordinary.
//
//   std::vector<std::uint32_t, HugePageAllocator<std::uint32_t>> world(w * h);
#pragma once

#include <cstddef>
#include <new>

namespace tdm::foundation {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Raw blocks: `AllocateHugePageBlock` throws std::bad_alloc when the memory
// is not there; `FreeHugePageBlock` takes the block and the size it was
// asked with (null frees nothing).
void* AllocateHugePageBlock(std::size_t bytes);
void FreeHugePageBlock(void* block, std::size_t bytes) noexcept;

template <class T>
class HugePageAllocator {
public:
    using value_type = T;

    HugePageAllocator() noexcept = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(AllocateHugePageBlock(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { FreeHugePageBlock(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const HugePageAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace tdm::foundation
