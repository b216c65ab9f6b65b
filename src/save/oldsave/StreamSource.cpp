/*
 * Takes records one at a time from a borrowed reader, checks tag and item count, and appends the
 * accepted ones to the caller's group. The read methods and EnterClass advance that one reader, so
 * calls must follow stream order, while HasRecord moves only a copy. A refusal returns false with
 * the reason in the shared error string.
 */
#include "save/oldsave/StreamSource_internal.h"

#include <functional>
#include <memory>
#include <string>

namespace tdm::convert {

bool StreamSource::RefuseRecord(const RecordGroup& group, std::string_view label, const StreamRecord* record,
                                RecordTag tag, std::uint32_t count) {
    // A text already in the error string is kept; an empty one means the read failed without a
    // reason, so one is written here at the reader's current offset.
    if (record == nullptr) {
        return error_->empty() ? Describe(reader_->offset, group, label, "missing record") : false;
    }
    if (record->tag != tag) {
        return Describe(record->offset, group, label,
                        "expected " + std::string(RecordTypeName(tag)) + ", found " +
                            std::string(RecordTypeName(record->tag)));
    }
    return Describe(record->offset, group, label,
                    "expected " + std::to_string(count) + " items, found " + std::to_string(record->count));
}

bool StreamSource::ReadRecord(RecordGroup& group, std::string_view label, RecordTag tag, std::uint32_t count,
                              StreamRecord* out) {
    StreamRecord record;
    if (!reader_->Next(record, *error_)) {
        return RefuseRecord(group, label, nullptr, tag, count);
    }
    if (record.tag != tag || (count != 0 && record.count != count)) {
        return RefuseRecord(group, label, &record, tag, count);
    }
    // The record joins the group and `out` before the memory check, so a read refused for memory
    // still leaves it in both.
    group.AddRecord(label, record);
    if (out != nullptr) {
        *out = record;
    }
    return WithinMemoryBound(group, record.offset, label);
}

bool StreamSource::WithinMemoryBound(const RecordGroup& group, std::uint64_t offset, std::string_view label) {
    // A stream of 1 MiB may take 16 MiB plus the fixed 8 MiB, 24 MiB in total; the fixed part
    // leaves room for very short streams.
    const std::uint64_t bound = kStoreBytesPerStreamByte * size_ + kStoreBytesBeyond;
    if (!group.store || group.store->BlockBytes() <= bound) {
        return true;
    }
    return Describe(offset, group, label,
                    "the records need more than " + std::to_string(kStoreBytesPerStreamByte) +
                        " times the save's size in memory");
}

bool StreamSource::ReadRecords(RecordGroup& group, std::string_view prefix, std::span<const RecordSpec> rows) {
    if (!group.store) {
        group.store = std::make_shared<RecordStore>();
    }
    const std::vector<std::string_view>* labels = prefix.empty() ? nullptr : &LabelsOf(group, prefix, rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RecordSpec& row = rows[i];
        // Read straight into the list, taken back when refused.
        LabelledRecord& added = group.records.emplace_back();
        const bool read = reader_->Next(added.record, *error_);
        // The bitwise operators evaluate every comparison, with the same result as || and && would
        // give. A row count of 0 accepts any number of items.
        if (!read | (added.record.tag != row.tag) | ((row.count != 0) & (added.record.count != row.count))) {
            // Copied out first, because pop_back destroys the element that `added` refers to. Rows
            // accepted earlier stay in the group.
            const StreamRecord refused = added.record;
            group.records.pop_back();
            return RefuseRecord(group, std::string(prefix) + std::string(row.label), read ? &refused : nullptr,
                                row.tag, row.count);
        }
        added.label = labels == nullptr ? row.label : (*labels)[i];
    }
    // Memory is measured once per table, under the last row's label; the empty test comes first
    // because back() needs an element.
    return rows.empty() || WithinMemoryBound(group, group.records.back().record.offset, group.records.back().label);
}

std::size_t StreamSource::LabelsKeyHash::operator()(const LabelsKey& key) const noexcept {
    std::size_t hash = std::hash<std::string>()(key.prefix);
    for (const std::size_t part : {reinterpret_cast<std::size_t>(key.rows), key.count,
                                   reinterpret_cast<std::size_t>(key.store)}) {
        hash ^= part + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    }
    return hash;
}

const std::vector<std::string_view>& StreamSource::LabelsOf(RecordGroup& group, std::string_view prefix,
                                                            std::span<const RecordSpec> rows) {
    // Most prefixes name one item of a list and are never met again: past a
    // bound the cache starts afresh, so that a long list does not keep an
    // entry per item (the labels stay in the store, which the groups keep).
    if (prefixed_.size() >= kCachedPrefixes) {
        // This also invalidates references returned earlier, so a caller must finish with one
        // table before asking for the next. With 256 entries held, the next call empties the cache
        // and leaves one.
        prefixed_.clear();
    }
    auto [it, added] =
        prefixed_.try_emplace(LabelsKey{rows.data(), rows.size(), group.store.get(), std::string(prefix)});
    PrefixedLabels& entry = it->second;
    if (added) {
        // Holding the store keeps its address from being reused, so the raw pointer in the key
        // cannot match a different store later.
        entry.store = group.store;
        entry.labels.reserve(rows.size());
        for (const RecordSpec& row : rows) {
            entry.labels.push_back(group.store->Keep(prefix, row.label));
        }
    }
    return entry.labels;
}

bool StreamSource::HasRecord(const RecordGroup&, std::string_view, std::span<const RecordTag> tags) {
    // A copy of the cursor reads ahead; whatever it meets stays unreported.
    RecordReader ahead = *reader_;
    // A failed look ahead writes its text here, since text left in the shared error string would
    // make RefuseRecord skip its own message.
    std::string scratch;
    StreamRecord record;
    for (const RecordTag tag : tags) {
        if (!ahead.Next(record, scratch) || record.tag != tag) {
            return false;
        }
    }
    return true;
}

bool StreamSource::EnterClass(RecordGroup& group, std::string_view name) {
    group.name = std::string(name);
    StreamRecord record;
    if (!reader_->Next(record, *error_)) {
        return error_->empty() ? Describe(reader_->offset, group, "class", "missing section") : false;
    }
    // Set even when the class turns out to be the wrong one; the record is consumed either way and
    // is not added to the group.
    group.offset = record.offset;
    if (record.tag == RecordTag::Class && record.ClassName() == name) {
        return true;
    }
    return Describe(record.offset, group, "class", "expected class " + std::string(name));
}

bool StreamSource::Describe(std::uint64_t offset, const RecordGroup& group, std::string_view label,
                            std::string_view message) {
    std::string text = "offset " + std::to_string(offset) + ": " + group.name + ".";
    text += label;
    text += ": ";
    text += message;
    *error_ = std::move(text);
    return false;
}

}  // namespace tdm::convert
