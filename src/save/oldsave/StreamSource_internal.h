// The record source over the original binary stream. Internal to the old-save
// reader: the parse builds one on its stack over its own reader; tests read
// fixture streams through it.
//
// It answers strictly in stream order and ignores labels: a record is
// accepted or refused on its tag and item count alone. The memory the
// records take is bounded by the stream: once the group's store holds more
// than kStoreBytesPerStreamByte bytes per byte of the stream (and
// kStoreBytesBeyond), the read is refused (a save the game wrote needs about
// ten; a stream of the smallest records, thirty and more). Errors read
// "offset <n>: <group>.<label>: <message>"; malformed bytes keep the reader's
// own "offset <n>: <message>".
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "save/oldsave/RecordSource.h"

namespace tdm::convert {

class StreamSource final : public RecordSource {
public:
    // `reader` and `error` belong to the caller and must outlive the source;
    // `size` is the stream's byte count.
    StreamSource(RecordReader& reader, std::string& error, std::uint64_t size)
        : reader_(&reader), error_(&error), size_(size) {}

    bool ReadRecord(RecordGroup& group, std::string_view label, RecordTag tag, std::uint32_t count,
                    StreamRecord* out) override;
    // One pass over the rows with no call per row, the rows' own labels
    // viewed when the prefix is empty. Prefixed labels are put together once
    // per table, prefix and store, and the groups read after that view them.
    bool ReadRecords(RecordGroup& group, std::string_view prefix, std::span<const RecordSpec> rows) override;
    bool HasRecord(const RecordGroup& group, std::string_view label, std::span<const RecordTag> tags) override;
    bool EnterClass(RecordGroup& group, std::string_view name) override;
    bool Describe(std::uint64_t offset, const RecordGroup& group, std::string_view label,
                  std::string_view message) override;
    std::uint64_t Offset() const override { return reader_->offset; }
    std::uint64_t Remaining() const override { return size_ - reader_->offset; }
    // The prefixed label tables kept for the next groups (a bounded number).
    [[nodiscard]] std::size_t CachedPrefixCount() const { return prefixed_.size(); }

    static constexpr std::uint64_t kStoreBytesPerStreamByte = 16;
    static constexpr std::uint64_t kStoreBytesBeyond = 8ull * 1024 * 1024;

private:
    // True while the group's store keeps within the bound; else the error
    // of the record at `offset` read under `label`, false.
    bool WithinMemoryBound(const RecordGroup& group, std::uint64_t offset, std::string_view label);
    // The error of a record read under `label` that is missing or not of
    // `tag` with `count` items (0: any); false.
    bool RefuseRecord(const RecordGroup& group, std::string_view label, const StreamRecord* record, RecordTag tag,
                      std::uint32_t count);

    // One table under one prefix in one store. A list gives each of its
    // items a prefix of its own, so the labels are found by hash: a long list
    // costs one entry per item, never a walk over the others.
    struct LabelsKey {
        const RecordSpec* rows;
        std::size_t count;
        const RecordStore* store;
        std::string prefix;
        bool operator==(const LabelsKey&) const = default;
    };
    struct LabelsKeyHash {
        std::size_t operator()(const LabelsKey& key) const noexcept;
    };
    struct PrefixedLabels {
        std::shared_ptr<RecordStore> store;  // keeps the viewed text alive
        std::vector<std::string_view> labels;
    };
    // Those labels for `rows` under `prefix` in the group's store.
    const std::vector<std::string_view>& LabelsOf(RecordGroup& group, std::string_view prefix,
                                                   std::span<const RecordSpec> rows);

    static constexpr std::size_t kCachedPrefixes = 256;
    std::unordered_map<LabelsKey, PrefixedLabels, LabelsKeyHash> prefixed_;
    RecordReader* reader_;
    std::string* error_;
    std::uint64_t size_;
};

}  // namespace tdm::convert
