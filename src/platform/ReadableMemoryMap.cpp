#include "platform/ReadableMemoryMap.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace tdm::platform {

namespace {

// The record of PROCMAP_QUERY (Linux 6.11's <linux/fs.h>; older headers
// lack it): in, its size and the address; out, the covering mapping.
struct MappingQueryRecord {
    std::uint64_t size;
    std::uint64_t queryFlags;
    std::uint64_t queryAddress;
    std::uint64_t start;
    std::uint64_t end;
    std::uint64_t flags;
    std::uint64_t pageSize;
    std::uint64_t offset;
    std::uint64_t inode;
    std::uint32_t deviceMajor;
    std::uint32_t deviceMinor;
    std::uint32_t nameSize;
    std::uint32_t buildIdSize;
    std::uint64_t nameAddress;
    std::uint64_t buildIdAddress;
};
static_assert(sizeof(MappingQueryRecord) == 104);
constexpr unsigned long kMappingQueryRequest = _IOWR('f', 17, MappingQueryRecord);
constexpr std::uint64_t kMappingReadable = 0x01;

// The most pages one copy checks.
constexpr std::size_t kPagesPerCopy = 64;

std::uintptr_t PageSize() {
    static const auto size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// This process's id, kept so that a lookup costs one call, not two; a
// forked child takes its own.
std::atomic<pid_t> g_pid{0};

void TakeChildPid() { g_pid.store(getpid()); }

pid_t OwnPid() {
    static const bool kept = [] {
        g_pid.store(getpid());
        pthread_atfork(nullptr, nullptr, &TakeChildPid);
        return true;
    }();
    (void)kept;
    return g_pid.load(std::memory_order_relaxed);
}

// Where this process's heap, the data segment that brk grows and shrinks,
// begins (field 47 of /proc/self/stat); 0 when that cannot be read. It
// never moves.
std::uintptr_t HeapStart() {
    static const std::uintptr_t start = [] {
        std::uintptr_t found = 0;
        const int fd = open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return found;
        }
        char text[4096];
        const ssize_t got = read(fd, text, sizeof text);
        close(fd);
        const std::string_view stat(text, got > 0 ? static_cast<std::size_t>(got) : 0);
        // The fields after the command's closing parenthesis start at the third.
        std::size_t at = stat.rfind(')');
        for (int field = 2; at != std::string_view::npos && field < 47; ++field) {
            at = stat.find(' ', at + 1);
        }
        if (at != std::string_view::npos) {
            std::from_chars(stat.data() + at + 1, stat.data() + stat.size(), found);
        }
        return found;
    }();
    return start;
}

// This thread's open /proc/self/maps, opened again in a forked child (the
// old one describes the parent).
class MapsFile {
public:
    MapsFile() = default;
    MapsFile(const MapsFile&) = delete;
    MapsFile& operator=(const MapsFile&) = delete;
    ~MapsFile() { Close(); }

    int Descriptor() {
        const pid_t pid = OwnPid();
        if (fd_ < 0 || pid_ != pid) {
            Close();
            fd_ = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
            pid_ = pid;
        }
        return fd_;
    }

private:
    void Close() {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = -1;
    }

    int fd_ = -1;
    pid_t pid_ = 0;
};

// The mapping that covers the address; false when none does or the kernel
// cannot say.
bool QueryMapping(std::uintptr_t address, MemoryMapping& mapping) {
    thread_local MapsFile file;
    const int fd = file.Descriptor();
    MappingQueryRecord query{};
    query.size = sizeof query;
    query.queryAddress = address;
    if (fd < 0 || ioctl(fd, kMappingQueryRequest, &query) != 0 || address < query.start || address >= query.end) {
        return false;
    }
    mapping = {static_cast<std::uintptr_t>(query.start), static_cast<std::uintptr_t>(query.end),
               (query.flags & kMappingReadable) != 0};
    return true;
}

// How many of the pages (ascending) can be read: one byte of each is copied
// through the kernel, which stops at the first it cannot read.
std::size_t CopyablePages(const std::uintptr_t* pages, std::size_t count) {
    iovec remote[kPagesPerCopy];
    for (std::size_t i = 0; i < count; ++i) {
        remote[i] = {reinterpret_cast<void*>(pages[i] * PageSize()), 1};
    }
    char sink[kPagesPerCopy];
    iovec local{sink, count};
    const ssize_t copied = process_vm_readv(OwnPid(), &local, 1, remote, count, 0);
    return copied > 0 ? static_cast<std::size_t>(copied) : 0;
}

// Whether the kernel answers in that way here (a sandbox may refuse a call;
// an older kernel lacks the query); asked once.
bool Offered(MemoryQuery way) {
    static const auto own = reinterpret_cast<std::uintptr_t>(&g_pid);
    switch (way) {
        case MemoryQuery::kMappingQuery: {
            static const bool offered = [] {
                MemoryMapping mapping;
                return QueryMapping(own, mapping) && mapping.readable;
            }();
            return offered;
        }
        case MemoryQuery::kPageCopy: {
            static const bool offered = [] {
                const std::uintptr_t page = own / PageSize();
                return CopyablePages(&page, 1) == 1;
            }();
            return offered;
        }
        case MemoryQuery::kMappingList:
            return true;
    }
    return false;
}

}  // namespace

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
    for (const MemoryQuery way : {MemoryQuery::kMappingQuery, MemoryQuery::kPageCopy, MemoryQuery::kMappingList}) {
        if (Load(way)) {
            return true;
        }
    }
    return false;
}

bool ReadableMemoryMap::Load(MemoryQuery way) {
    Assign({});
    if (!Offered(way)) {
        return false;
    }
    way_ = way;
    if (way == MemoryQuery::kMappingList && !LoadMappingList()) {
        return false;
    }
    heapStart_ = HeapStart();
    // The heap is answered from the break: never from a mapping kept.
    std::erase_if(readable_, [this](const MemoryMapping& m) { return InHeap(m); });
    return true;
}

bool ReadableMemoryMap::InHeap(const MemoryMapping& mapping) const {
    return heapStart_ != 0 && mapping.start <= heapStart_ && heapStart_ < mapping.end;
}

bool ReadableMemoryMap::LoadMappingList() {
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
    way_ = MemoryQuery::kMappingList;
    heapStart_ = 0;
    readable_ = std::move(mappings);
    pages_.clear();
    kernelCalls_ = 0;
}

bool ReadableMemoryMap::IsReadable(const void* address, std::size_t length) const {
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(address);
    const std::size_t wanted = std::max<std::size_t>(length, 1);
    if (address == nullptr || wanted > UINTPTR_MAX - first) {
        return false;
    }
    return ReadablePrefix(address, wanted) == wanted;
}

std::size_t ReadableMemoryMap::ReadablePrefix(const void* address, std::size_t length) const {
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(address);
    if (address == nullptr || length == 0) {
        return 0;
    }
    length = std::min<std::uintptr_t>(length, UINTPTR_MAX - first);
    // The heap up to the break, as the C library keeps it (sbrk(0) makes
    // no call), then what lies beyond it.
    std::size_t covered = 0;
    if (heapStart_ != 0 && first >= heapStart_) {
        const auto heap_end = reinterpret_cast<std::uintptr_t>(sbrk(0));
        if (first < heap_end) {
            covered = std::min<std::uintptr_t>(length, heap_end - first);
        }
    }
    if (covered == length) {
        return covered;
    }
    const std::uintptr_t rest = first + covered;
    return covered + (way_ == MemoryQuery::kPageCopy ? PagePrefix(rest, length - covered)
                                                      : MappingPrefix(rest, length - covered));
}

const MemoryMapping* ReadableMemoryMap::Covering(std::uintptr_t address) const {
    // The last mapping that starts at or before the address.
    auto after = std::upper_bound(readable_.begin(), readable_.end(), address,
                                  [](std::uintptr_t value, const MemoryMapping& m) { return value < m.start; });
    if (after == readable_.begin()) {
        return nullptr;
    }
    const MemoryMapping& mapping = *std::prev(after);
    return address < mapping.end ? &mapping : nullptr;
}

std::size_t ReadableMemoryMap::MappingPrefix(std::uintptr_t first, std::size_t length) const {
    // Mapping after mapping while each ends where the next begins.
    std::size_t covered = 0;
    while (covered < length) {
        const std::uintptr_t at = first + covered;
        const MemoryMapping* mapping = Covering(at);
        MemoryMapping queried;
        if (mapping == nullptr) {
            if (way_ != MemoryQuery::kMappingQuery) {
                break;
            }
            ++kernelCalls_;
            if (!QueryMapping(at, queried) || !queried.readable) {
                break;
            }
            if (!InHeap(queried)) {
                readable_.insert(std::upper_bound(readable_.begin(), readable_.end(), queried.start,
                                              [](std::uintptr_t value, const MemoryMapping& m) {
                                                  return value < m.start;
                                              }),
                             queried);
            }
            mapping = &queried;
        }
        covered += std::min<std::uintptr_t>(length - covered, mapping->end - at);
    }
    return covered;
}

std::size_t ReadableMemoryMap::PagePrefix(std::uintptr_t first, std::size_t length) const {
    const std::uintptr_t size = PageSize();
    const std::uintptr_t last_page = (first + length - 1) / size;
    std::uintptr_t next = first / size;
    while (next <= last_page) {
        // The pages not yet known, in address order.
        std::uintptr_t batch[kPagesPerCopy];
        std::size_t count = 0;
        for (; next <= last_page && count < kPagesPerCopy; ++next) {
            if (!std::binary_search(pages_.begin(), pages_.end(), next)) {
                batch[count++] = next;
            }
        }
        if (count == 0) {
            break;
        }
        ++kernelCalls_;
        const std::size_t readable = CopyablePages(batch, count);
        for (std::size_t i = 0; i < readable; ++i) {
            pages_.insert(std::lower_bound(pages_.begin(), pages_.end(), batch[i]), batch[i]);
        }
        if (readable < count) {
            const std::uintptr_t refused = batch[readable] * size;
            return refused <= first ? 0 : refused - first;
        }
    }
    return length;
}

}  // namespace tdm::platform
