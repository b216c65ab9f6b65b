// The readable-memory map: fixed lists, each way of asking the kernel at
// guard and unmapped pages, what a load forgets, how many calls it makes,
// the heap up to the break and a forked child.
#include "platform/ReadableMemoryMap.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "support/GuardedPages.h"

namespace tdm::platform {
namespace {

using test::GuardedPages;

// The position in this array is also the bit number a way gets in the forked child's exit status.
constexpr MemoryQuery kWays[] = {MemoryQuery::kMappingQuery, MemoryQuery::kPageCopy, MemoryQuery::kMappingList};

// Names the way in failure messages, since most tests here run the same checks once for each way.
std::string WayName(MemoryQuery way) {
    switch (way) {
        case MemoryQuery::kMappingQuery:
            return "mapping query";
        case MemoryQuery::kPageCopy:
            return "page copy";
        case MemoryQuery::kMappingList:
            return "mapping list";
    }
    return "?";
}

std::size_t PageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

// Loads the map in that way; false where the kernel does not offer it,
// which the list always is.
bool LoadIn(ReadableMemoryMap& map, MemoryQuery way) {
    // A refused load is accepted for the two ways that depend on the kernel, and the caller then
    // skips that way. For the mapping list it is recorded as a test failure.
    const bool loaded = map.Load(way);
    if (!loaded) {
        EXPECT_NE(way, MemoryQuery::kMappingList) << "the mapping list is always offered";
    }
    return loaded;
}

TEST(ReadableMemoryMap, AssignedRangesAnswerInsideReadableMappings) {
    ReadableMemoryMap map;
    // The range at 0x5000 is not readable and is left out, which gives a size of 3. The first two
    // ranges adjoin but still count as two.
    map.Assign({{0x1000, 0x2000, true}, {0x2000, 0x3000, true}, {0x5000, 0x6000, false}, {0x8000, 0x9000, true}});
    EXPECT_EQ(map.Size(), 3u);
    struct Row {
        std::uintptr_t address;
        std::size_t length;
        bool readable;
    };
    // Ends are exclusive: 0x1000 + 0x2001 is 0x3001, one byte past the second range. A length of 0
    // is readable if the address itself lies in a readable range, and UINTPTR_MAX + 2 must not
    // wrap round into a match.
    const Row rows[] = {
        {0x1000, 0x1000, true},  {0x1fff, 1, true},       {0x1fff, 2, true},   // on into the adjoining mapping
        {0x2fff, 2, false},      {0x1000, 0x2001, false},                       // past its end
        {0x0fff, 1, false},      {0x5800, 1, false},      {0x8000, 0, true},   {0x9000, 1, false},
        {0, 1, false},           {UINTPTR_MAX, 2, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(map.IsReadable(reinterpret_cast<const void*>(row.address), row.length), row.readable)
            << std::hex << row.address << " + " << row.length;
    }
    // The prefix runs on over the join at 0x2000 and stops at 0x3000: 0x3000 - 0x1800 = 0x1800 of
    // the 0x4000 bytes asked for.
    EXPECT_EQ(map.ReadablePrefix(reinterpret_cast<const void*>(0x1800), 0x4000), 0x1800u);
    // An assigned list is answered from memory alone.
    EXPECT_EQ(map.KernelCalls(), 0u);
}

TEST(ReadableMemoryMap, EachWayRefusesGuardAndUnmappedPages) {
    const std::size_t page = PageSize();
    const GuardedPages pages;
    char* first = pages.Base();
    struct Row {
        const char* address;
        std::size_t length;
        bool readable;
        std::size_t prefix;
    };
    // The prefix is the number of bytes readable from the address on, also when the whole range is
    // not: 8 bytes before the guard page, a request for 16 gives false and 8. A length of 0 does
    // not make an unreadable address readable. SIZE_MAX overflows the end address, yet the prefix
    // must still be the one page that is there.
    const Row rows[] = {
        {first, page, true, page},
        {first + page - 8, 8, true, 8},
        {first + page - 8, 16, false, 8},  // runs into the guard page
        {first + page, 1, false, 0},
        {first + 2 * page, 1, false, 0},
        {first + 2 * page - 1, 0, false, 0},
        {nullptr, 1, false, 0},
        {first, SIZE_MAX, false, page},  // wraps the address space
        {reinterpret_cast<const char*>(0x0000900000000000), 1, false, 0},  // above user space
        {reinterpret_cast<const char*>(0xffff888000000000), 8, false, 0},  // the kernel's half
    };
    for (const MemoryQuery way : kWays) {
        ReadableMemoryMap map;
        if (!LoadIn(map, way)) {
            continue;
        }
        EXPECT_EQ(map.Way(), way);
        for (const Row& row : rows) {
            SCOPED_TRACE(WayName(way) + " at " + std::to_string(reinterpret_cast<std::uintptr_t>(row.address)) +
                         " (first page " + std::to_string(reinterpret_cast<std::uintptr_t>(first)) + ") + " +
                         std::to_string(row.length));
            EXPECT_EQ(map.IsReadable(row.address, row.length), row.readable);
            EXPECT_EQ(map.ReadablePrefix(row.address, row.length), row.prefix);
        }
    }
    // Without an argument the map chooses the way itself. The list would only be a snapshot from
    // the load, so one of the other two is expected.
    ReadableMemoryMap best;
    ASSERT_TRUE(best.Load());
    EXPECT_NE(best.Way(), MemoryQuery::kMappingList) << "this kernel offers a way to ask at the lookup";
}

TEST(ReadableMemoryMap, ALoadForgetsWhatItFound) {
    const std::size_t page = PageSize();
    for (const MemoryQuery way : kWays) {
        SCOPED_TRACE(WayName(way));
        void* p = mmap(nullptr, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(p, MAP_FAILED);
        ReadableMemoryMap map;
        if (!LoadIn(map, way)) {
            // The loop goes on to the next way here, so the page has to be given back first.
            munmap(p, page);
            continue;
        }
        EXPECT_TRUE(map.IsReadable(p, page));
        ASSERT_EQ(munmap(p, page), 0);
        // Answers may be kept between loads, so the change is only sure to be seen after loading
        // again. The same map object is reused on purpose: a new one would have nothing to forget.
        ASSERT_TRUE(map.Load(way));
        EXPECT_FALSE(map.IsReadable(p, 1)) << "unmapped after the last load";
    }
}

TEST(ReadableMemoryMap, OneCallAnswersForAMappingOrAllPagesOfARange) {
    const std::size_t page = PageSize();
    void* p = mmap(nullptr, 4 * page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(p, MAP_FAILED);
    const char* base = static_cast<const char*>(p);
    struct Row {
        MemoryQuery way;
        std::size_t calls;  // after the whole range, its last page and a byte of its first
    };
    // The first question covers all four pages and the next two fall inside it, so they must be
    // answered from what is already known and the count stays at 1. The list is read at the load,
    // so its lookups add no call.
    const Row rows[] = {{MemoryQuery::kMappingQuery, 1}, {MemoryQuery::kPageCopy, 1}, {MemoryQuery::kMappingList, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(WayName(row.way));
        ReadableMemoryMap map;
        if (!LoadIn(map, row.way)) {
            continue;
        }
        EXPECT_TRUE(map.IsReadable(base, 4 * page));
        EXPECT_TRUE(map.IsReadable(base + 3 * page, page));
        EXPECT_TRUE(map.IsReadable(base + 10, 1));
        EXPECT_EQ(map.KernelCalls(), row.calls);
    }
    munmap(p, 4 * page);
}

TEST(ReadableMemoryMap, TheHeapReadsUpToTheCurrentBreakWithoutACall) {
    const std::size_t page = PageSize();
    for (const MemoryQuery way : kWays) {
        SCOPED_TRACE(WayName(way));
        ReadableMemoryMap map;
        if (!LoadIn(map, way)) {
            continue;
        }
        // Two whole pages past the break's page, grown and given back.
        const auto old_break = reinterpret_cast<std::uintptr_t>(sbrk(0));
        // Rounds the break up to a page boundary. With a break of 0x5001234 and 4 KiB pages,
        // aligned is 0x5002000, grown is 0xdcc + 0x2000 = 0x2dcc and the new break is 0x5004000.
        // The page tested below starts at 0x5003000 and ends exactly at that break.
        const std::uintptr_t aligned = (old_break + page - 1) / page * page;
        const auto grown = static_cast<std::intptr_t>(aligned - old_break + 2 * page);
        ASSERT_NE(sbrk(grown), reinterpret_cast<void*>(-1));
        const auto* beyond = reinterpret_cast<const char*>(aligned + page);
        // Both results are held in locals and checked after the heap has shrunk again. An
        // allocation in between, such as for a failure message, could move the break, and the
        // negative sbrk would then cut off the wrong bytes.
        const bool while_grown = map.IsReadable(beyond, page);
        const std::size_t calls = map.KernelCalls();
        ASSERT_NE(sbrk(-grown), reinterpret_cast<void*>(-1));
        EXPECT_TRUE(while_grown);
        EXPECT_EQ(calls, 0u);
        // There is no new load before this question, so the break has to be read afresh at each
        // lookup and not remembered.
        EXPECT_FALSE(map.IsReadable(beyond, 1)) << "given back after it was found readable";
    }
}

TEST(ReadableMemoryMap, AForkedChildAsksAboutItsOwnMemory) {
    const std::size_t page = PageSize();
    // The parent asks first, in every way.
    void* p = mmap(nullptr, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // Whatever these lookups set up in the process is inherited by the child, which must not get
    // answers about its parent from it.
    for (const MemoryQuery way : kWays) {
        ReadableMemoryMap map;
        if (LoadIn(map, way)) {
            EXPECT_TRUE(map.IsReadable(p, page)) << WayName(way);
        }
    }
    munmap(p, page);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Memory only the child has: each way must see it (exit 0), or the
        // bit of the first way that did not.
        void* own = mmap(nullptr, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        int failed = 0;
        for (std::size_t i = 0; i < std::size(kWays); ++i) {
            ReadableMemoryMap map;
            // A way the kernel does not offer sets no bit, so it does not count as a miss.
            if (map.Load(kWays[i]) && !map.IsReadable(own, page)) {
                // The bits add up: if the second and third way both miss the page, the child exits
                // with 2 | 4 = 6.
                failed |= 1 << i;
            }
        }
        // Leaves without running exit handlers or static destructors, which belong to the parent's
        // test run.
        _exit(failed);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bits of the ways that missed the child's memory";
}

}  // namespace
}  // namespace tdm::platform
