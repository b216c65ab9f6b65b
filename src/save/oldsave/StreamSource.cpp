#include "save/oldsave/StreamSource_internal.h"

#include <utility>

namespace tdm::convert {

bool StreamSource::ReadRecord(RecordGroup& group, std::string label, RecordTag tag, std::uint32_t count,
                              StreamRecord* out) {
    StreamRecord record;
    if (!reader_->Next(record, *error_)) {
        return error_->empty() ? Describe(reader_->offset, group, label, "missing record") : false;
    }
    if (record.tag != tag) {
        return Describe(record.offset, group, label,
                        "expected " + std::string(RecordTypeName(tag)) + ", found " +
                            std::string(RecordTypeName(record.tag)));
    }
    if (count != 0 && record.count != count) {
        return Describe(record.offset, group, label,
                        "expected " + std::to_string(count) + " items, found " + std::to_string(record.count));
    }
    group.records.push_back(LabelledRecord{std::move(label), record});
    if (out != nullptr) {
        *out = record;
    }
    return true;
}

bool StreamSource::HasRecord(const RecordGroup&, std::string_view, std::span<const RecordTag> tags) {
    // A copy of the cursor reads ahead; whatever it meets stays unreported.
    RecordReader ahead = *reader_;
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
