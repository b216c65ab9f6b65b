/*
 * Checks that blocks of at least one huge page start on its boundary, and that impossible sizes
 * throw.
 */
#include "foundation/HugePageAllocator.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace tdm::foundation {
namespace {

TEST(HugePageAllocatorTest, LargeBlocksStartOnHugePageBoundariesAndSmallOnesAreOrdinary) {
    struct Case {
        std::size_t words;
        bool aligned;
    };
    // A word has four bytes, so kHugePageBytes / 4 words fill exactly one huge page and one word
    // less falls short.
    const Case cases[] = {{1, false}, {kHugePageBytes / 4 - 1, false}, {kHugePageBytes / 4, true},
                          {3840u * 2160u, true}};
    for (const Case& c : cases) {
        std::vector<std::uint32_t, HugePageAllocator<std::uint32_t>> words(c.words, 7u);
        ASSERT_EQ(words.size(), c.words);
        if (c.aligned) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(words.data()) % kHugePageBytes, 0u) << c.words;
        }
        words.back() = 9u;  // the whole block is usable
        // With one word, front and back are the same element: 9 + 9 = 18. Otherwise the sum is 7 +
        // 9 = 16.
        EXPECT_EQ(words.front() + words.back(), c.words == 1 ? 18u : 16u) << c.words;
    }
}

TEST(HugePageAllocatorTest, RefusesSizesBeyondTheAddressSpace) {
    HugePageAllocator<std::uint64_t> allocator;
    // A quarter of the largest size_t, times eight bytes each, no longer fits in size_t.
    EXPECT_THROW((void)allocator.allocate(static_cast<std::size_t>(-1) / 4), std::bad_array_new_length);
    EXPECT_THROW((void)AllocateHugePageBlock(static_cast<std::size_t>(-1) - 16), std::bad_alloc);
    FreeHugePageBlock(nullptr, kHugePageBytes);  // frees nothing
}

}  // namespace
}  // namespace tdm::foundation
