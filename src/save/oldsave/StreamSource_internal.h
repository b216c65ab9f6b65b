// The record source over the original binary stream. Internal to the old-save
// reader: the parse builds one on its stack over its own reader; tests read
// fixture streams through it.
//
// It answers strictly in stream order and ignores labels: a record is
// accepted or refused on its tag and item count alone. Errors read
// "offset <n>: <group>.<label>: <message>"; malformed bytes keep the reader's
// own "offset <n>: <message>".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "save/oldsave/RecordSource.h"

namespace tdm::convert {

class StreamSource final : public RecordSource {
public:
    // `reader` and `error` belong to the caller and must outlive the source;
    // `size` is the stream's byte count.
    StreamSource(RecordReader& reader, std::string& error, std::uint64_t size)
        : reader_(&reader), error_(&error), size_(size) {}

    bool ReadRecord(RecordGroup& group, std::string label, RecordTag tag, std::uint32_t count,
                    StreamRecord* out) override;
    bool HasRecord(const RecordGroup& group, std::string_view label, std::span<const RecordTag> tags) override;
    bool EnterClass(RecordGroup& group, std::string_view name) override;
    bool Describe(std::uint64_t offset, const RecordGroup& group, std::string_view label,
                  std::string_view message) override;
    std::uint64_t Offset() const override { return reader_->offset; }
    std::uint64_t Remaining() const override { return size_ - reader_->offset; }

private:
    RecordReader* reader_;
    std::string* error_;
    std::uint64_t size_;
};

}  // namespace tdm::convert
