#include "save/oldsave/RecordReading.h"

#include <utility>

namespace tdm::convert {

bool ReadRecordTable(RecordSource& source, RecordGroup& group, std::string_view prefix,
                     std::span<const RecordSpec> rows) {
    for (const RecordSpec& row : rows) {
        std::string label(prefix);
        label += row.label;
        if (!source.ReadRecord(group, std::move(label), row.tag, row.count, nullptr)) {
            return false;
        }
    }
    return true;
}

bool ReadOneRecord(RecordSource& source, RecordGroup& group, std::string label, RecordTag tag, std::uint32_t count,
                   StreamRecord* out) {
    return source.ReadRecord(group, std::move(label), tag, count, out);
}

bool ReadCount(RecordSource& source, RecordGroup& group, std::string label, RecordTag tag,
               std::uint32_t records_per_item, std::uint32_t& count) {
    count = 0;
    const std::string kept = label;
    StreamRecord record;
    if (!ReadOneRecord(source, group, std::move(label), tag, 1, &record)) {
        return false;
    }
    const std::uint32_t n = record.Element(0);
    if (tag == RecordTag::Int && static_cast<std::int32_t>(n) < 0) {
        return source.Describe(record.offset, group, kept, "negative count");
    }
    if (records_per_item != 0 && source.Remaining() / 2 / records_per_item < n) {
        return source.Describe(record.offset, group, kept,
                               "count " + std::to_string(n) + " exceeds the remaining records");
    }
    count = n;
    return true;
}

std::string ItemPrefix(std::string_view prefix, std::string_view name, std::uint32_t index) {
    return IndexedLabel(prefix, name, index) + ".";
}

std::string IndexedLabel(std::string_view prefix, std::string_view name, std::uint32_t index) {
    std::string label(prefix);
    label += name;
    label += '[';
    label += std::to_string(index);
    label += ']';
    return label;
}

}  // namespace tdm::convert
