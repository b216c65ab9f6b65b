#include "save/oldsave/RecordGroup.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

namespace tdm::convert {
namespace {

// Blocks double from the first size up to the largest; a request larger than
// that gets a block of its own size.
constexpr std::size_t kFirstBlock = 4096;
constexpr std::size_t kLargestBlock = 4194304;       // 4 MiB
constexpr std::size_t kPoolLimit = 268435456;        // 256 MiB kept at most

// The blocks of destroyed stores, by size, for the next stores to take.
class BlockPool {
public:
    std::unique_ptr<std::byte[]> Take(std::size_t size) {
        {
            std::lock_guard lock(mutex_);
            for (auto it = free_.begin(); it != free_.end(); ++it) {
                if (it->first == size) {
                    std::unique_ptr<std::byte[]> bytes = std::move(it->second);
                    kept_ -= size;
                    free_.erase(it);
                    return bytes;
                }
            }
        }
        return std::make_unique_for_overwrite<std::byte[]>(size);
    }
    void Give(std::unique_ptr<std::byte[]> bytes, std::size_t size) {
        std::lock_guard lock(mutex_);
        if (kept_ + size <= kPoolLimit) {
            free_.emplace_back(size, std::move(bytes));
            kept_ += size;
        }
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<std::size_t, std::unique_ptr<std::byte[]>>> free_;
    std::size_t kept_ = 0;
};

BlockPool& Pool() {
    static BlockPool pool;
    return pool;
}

}  // namespace

RecordStore::~RecordStore() {
    // Every block still held goes back to the pool for the next reading.
    for (Block& block : blocks_) {
        try {
            Pool().Give(std::move(block.bytes), block.size);
        } catch (...) {
            // No room to keep it: the block is freed.
        }
    }
    for (auto& [start, block] : own_) {
        try {
            Pool().Give(std::move(block.bytes), block.size);
        } catch (...) {
            // No room to keep it: the block is freed.
        }
    }
}

void* RecordStore::do_allocate(std::size_t bytes, std::size_t alignment) {
    // Blocks come from new[], aligned for any fundamental type.
    if (alignment > alignof(std::max_align_t)) {
        throw std::bad_alloc();
    }
    // A large request gets a block of its own, freed (not pooled: the
    // reading goes on) when it is given back.
    if (bytes >= kOwnBlockBytes) {
        own_.reserve(own_.size() + 1);
        Block block{Pool().Take(bytes), bytes};
        void* const at = block.bytes.get();
        own_.emplace(at, std::move(block));
        block_bytes_ += bytes;
        return at;
    }
    // A list a group has outgrown, of this very size, serves the next list
    // that grows to it.
    if (const auto freed = freed_.find(bytes); freed != freed_.end()) {
        std::vector<void*>& spans = freed->second;
        for (std::size_t i = spans.size(); i-- > 0;) {
            if (reinterpret_cast<std::uintptr_t>(spans[i]) % alignment == 0) {
                void* const at = spans[i];
                spans[i] = spans.back();
                spans.pop_back();
                freed_bytes_ -= bytes;
                return at;
            }
        }
    }
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(next_) % alignment;
    const std::size_t pad = misalignment == 0 ? 0 : alignment - misalignment;
    if (next_ == nullptr || pad + bytes > left_) {
        const std::size_t grown = blocks_.empty() ? kFirstBlock : std::min(blocks_.back().size * 2, kLargestBlock);
        const std::size_t size = std::max(grown, bytes);
        // Each step that can fail comes before the store changes, so that a
        // failed allocation leaves it as it was (no next-free pointer into a
        // block that was never kept).
        blocks_.reserve(blocks_.size() + 1);
        Block block{Pool().Take(size), size};
        std::byte* const start = block.bytes.get();
        blocks_.push_back(std::move(block));
        block_bytes_ += size;
        next_ = start;
        left_ = size;
        return do_allocate(bytes, alignment);
    }
    std::byte* const at = next_ + pad;
    next_ = at + bytes;
    left_ -= pad + bytes;
    return at;
}

void RecordStore::do_deallocate(void* at, std::size_t bytes, std::size_t) {
    if (at == nullptr || bytes == 0) {
        return;
    }
    if (bytes >= kOwnBlockBytes) {
        if (const auto own = own_.find(at); own != own_.end()) {
            block_bytes_ -= own->second.size;
            own_.erase(own);
        }
        return;
    }
    try {
        freed_[bytes].push_back(at);
        freed_bytes_ += bytes;
    } catch (...) {
        // No room to note it: the span stays unused until the store goes.
    }
}

std::string_view RecordStore::Keep(std::string_view first, std::string_view second) {
    const std::size_t size = first.size() + second.size();
    if (size == 0) {
        return {};
    }
    char* at = nullptr;
    if (size > left_) {
        at = static_cast<char*>(allocate(size, 1));
    } else {
        at = reinterpret_cast<char*>(next_);
        next_ += size;
        left_ -= size;
    }
    CopyText(at, first.data(), first.size());
    CopyText(at + first.size(), second.data(), second.size());
    return {at, size};
}

std::string_view RecordStore::KeepInNewBlock(std::string_view text) {
    auto* const at = static_cast<char*>(allocate(text.size(), 1));
    std::memcpy(at, text.data(), text.size());
    return {at, text.size()};
}

RecordGroup& RecordGroup::operator=(const RecordGroup& other) {
    if (this != &other) {
        RecordGroup copy(other);
        std::destroy_at(this);
        std::construct_at(this, std::move(copy));
    }
    return *this;
}

RecordGroup& RecordGroup::operator=(RecordGroup&& other) noexcept {
    if (this != &other) {
        std::destroy_at(this);
        std::construct_at(this, std::move(other));
    }
    return *this;
}

void RecordGroup::AddRecord(std::string_view label, const StreamRecord& record) {
    if (!store) {
        store = std::make_shared<RecordStore>();
    }
    records.push_back(LabelledRecord{store->Keep(label), record});
}

const LabelledRecord* RecordGroup::Find(std::string_view label) const {
    for (const LabelledRecord& record : records) {
        if (record.label == label) {
            return &record;
        }
    }
    return nullptr;
}

}  // namespace tdm::convert
