/*
 * Takes blocks under 2 MiB from operator new and larger ones from aligned_alloc, and picks the
 * matching release from the size alone, so a block must be freed with the byte count it was
 * requested with.
 */
#include "foundation/HugePageAllocator.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tdm::foundation {

namespace {

bool IsLarge(std::size_t bytes) { return bytes >= kHugePageBytes; }

std::size_t RoundedToHugePages(std::size_t bytes) {
    return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

}  // namespace

void* AllocateHugePageBlock(std::size_t bytes) {
    if (!IsLarge(bytes)) {
        return ::operator new(bytes == 0 ? 1 : bytes);
    }
    // Rounding up adds almost one huge page, so a size this close to the maximum would wrap to a
    // tiny one.
    if (bytes > static_cast<std::size_t>(-1) - kHugePageBytes) {
        throw std::bad_alloc();
    }
    // One byte over 2 MiB reserves 4 MiB.
    const std::size_t reserved = RoundedToHugePages(bytes);
    void* block = std::aligned_alloc(kHugePageBytes, reserved);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
#if defined(MADV_HUGEPAGE)
    // Advice only: when the kernel declines, the pages stay ordinary ones.
    (void)madvise(block, reserved, MADV_HUGEPAGE);
#endif
    return block;
}

void FreeHugePageBlock(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) {
        return;
    }
    if (!IsLarge(bytes)) {
        ::operator delete(block);
        return;
    }
    std::free(block);
}

}  // namespace tdm::foundation
