// Labelled records and the named groups that hold them: a section of an old
// save ("World", "ObjectManager", ...) or one object's records.
//
// Labels are not in the file: the layouts give them, spelled as the original
// game named its members (misspellings kept), and a list item's label carries
// its decimal index in brackets. Labels may repeat within a group.
//
// A label is a view. Records a source reads keep their label's text in the
// group's RecordStore; a record added by hand may view any text that outlives
// the group, such as a literal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "save/oldsave/RecordStream.h"

namespace tdm::convert {

// The memory of the groups of one reading: their record lists and their label
// text, bump-allocated from large blocks that never move, so that a view into
// it stays valid however the groups are moved or copied. A small record list
// a group outgrows is kept for the next list of exactly its size (the groups'
// lists grow through the same sizes), so outgrown lists do not pile up; a
// large one (kOwnBlockBytes and more) lives in a block of its own that is
// freed as soon as the group outgrows it, so that a group with a long list
// holds that list once and not every size it grew through. The shared
// blocks are freed only when the store is destroyed and then go back to a
// pool the process keeps (up to 256 MiB), so that the next reading writes
// into memory already touched rather than into fresh pages, which cost far
// more on first touch than the parse that fills them. A store belongs to one
// thread; the pool serves any.
class RecordStore final : public std::pmr::memory_resource {
public:
    // A request of this size or more gets a block of its own.
    static constexpr std::size_t kOwnBlockBytes = 65536;

    RecordStore() = default;
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;
    ~RecordStore() override;

    // The bytes of the blocks the store holds (own blocks included), and of
    // the outgrown lists among them that wait for their next use.
    [[nodiscard]] std::size_t BlockBytes() const { return block_bytes_; }
    [[nodiscard]] std::size_t FreedBytes() const { return freed_bytes_; }

    // A copy of `first` followed by `second`, kept as long as the store.
    [[nodiscard]] std::string_view Keep(std::string_view first, std::string_view second);
    // A copy of `text` kept as long as the store.
    [[nodiscard]] std::string_view Keep(std::string_view text) {
        if (text.empty()) {
            return {};
        }
        if (text.size() > left_) {
            return KeepInNewBlock(text);
        }
        CopyText(reinterpret_cast<char*>(next_), text.data(), text.size());
        const std::string_view kept(reinterpret_cast<const char*>(next_), text.size());
        next_ += text.size();
        left_ -= text.size();
        return kept;
    }

private:
    // memcpy, with the short lengths labels have copied inline in at most
    // two overlapping moves each.
    static void CopyText(char* to, const char* from, std::size_t size) {
        if (size >= 16 && size <= 32) {
            std::memcpy(to, from, 16);
            std::memcpy(to + size - 16, from + size - 16, 16);
        } else if (size >= 8 && size < 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else {
            std::memcpy(to, from, size);
        }
    }
    std::string_view KeepInNewBlock(std::string_view text);
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* at, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size = 0;
    };
    std::vector<Block> blocks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    std::unordered_map<std::size_t, std::vector<void*>> freed_;  // outgrown lists by their size
    std::unordered_map<void*, Block> own_;  // the large requests' blocks, by their start
    std::size_t block_bytes_ = 0;
    std::size_t freed_bytes_ = 0;
};

struct LabelledRecord {
    std::string_view label;
    StreamRecord record;
};

struct RecordGroup {
    // Where the records and AddRecord's label text live (declared first, so
    // that it outlasts the records); made on first use when empty. Copies of
    // the group share it for their labels.
    std::shared_ptr<RecordStore> store;
    std::string name;
    std::uint64_t offset = 0;  // where the group begins in the input
    std::uint8_t class_id = 0;  // 1 to 20 for an object, 0 for a section
    std::pmr::vector<LabelledRecord> records;  // in the order read
    // For an object: the index in records of the first record of the layers
    // shared by every prop or every mover; 0 otherwise.
    std::uint64_t base_index = 0;

    RecordGroup() = default;
    // A group whose records and labels live in `shared`.
    explicit RecordGroup(std::shared_ptr<RecordStore> shared) : store(std::move(shared)), records(store.get()) {}
    RecordGroup(const RecordGroup&) = default;  // the copy's records in ordinary memory
    RecordGroup(RecordGroup&&) noexcept = default;
    // Assignment rebuilds the group, so that its records always live in the
    // memory its store keeps alive.
    RecordGroup& operator=(const RecordGroup& other);
    RecordGroup& operator=(RecordGroup&& other) noexcept;
    ~RecordGroup() = default;

    // Appends `record` under a copy of `label` kept in the store.
    void AddRecord(std::string_view label, const StreamRecord& record);

    // The first record whose label is exactly `label`, or null. The pointer
    // lives as long as the group is not changed.
    [[nodiscard]] const LabelledRecord* Find(std::string_view label) const;
};

}  // namespace tdm::convert
