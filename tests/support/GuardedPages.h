// Three fresh pages for tests of guarded reads: the first readable and
// writable, the second a PROT_NONE guard page, the third unmapped.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace tdm::test {

class GuardedPages {
public:
    GuardedPages() : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
        void* p = mmap(nullptr, 3 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(p, MAP_FAILED);
        base_ = static_cast<char*>(p);
        EXPECT_EQ(mprotect(base_ + page_, page_, PROT_NONE), 0);
        EXPECT_EQ(munmap(base_ + 2 * page_, page_), 0);
    }
    ~GuardedPages() { munmap(base_, 2 * page_); }
    GuardedPages(const GuardedPages&) = delete;
    GuardedPages& operator=(const GuardedPages&) = delete;

    std::size_t PageSize() const { return page_; }
    char* Base() const { return base_; }
    char* Guard() const { return base_ + page_; }
    // `text` (without its NUL when `terminated` is false) placed so that it
    // ends where the guard page begins.
    const char* AtEnd(const char* text, bool terminated) {
        const std::size_t length = std::strlen(text) + (terminated ? 1 : 0);
        char* start = Guard() - length;
        std::memcpy(start, text, length);
        return start;
    }

private:
    std::size_t page_;
    char* base_ = nullptr;
};

}  // namespace tdm::test
