/*
 * Serves the layouts' table, single-record and list-size reads through a RecordSource, and builds
 * the labels of list items. ReadCount is the one read with checks of its own: it fetches the size
 * through ReadOneRecord and reports a bad one through Describe, which always returns false and so
 * can be returned directly.
 */
#include "save/oldsave/RecordReading.h"

#include <charconv>
#include <iterator>

namespace tdm::convert {

bool ReadRecordTable(RecordSource& source, RecordGroup& group, std::string_view prefix,
                     std::span<const RecordSpec> rows) {
    return source.ReadRecords(group, prefix, rows);
}

bool ReadOneRecord(RecordSource& source, RecordGroup& group, std::string_view label, RecordTag tag,
                   std::uint32_t count, StreamRecord* out) {
    return source.ReadRecord(group, label, tag, count, out);
}

bool ReadCount(RecordSource& source, RecordGroup& group, std::string_view label, RecordTag tag,
               std::uint32_t records_per_item, std::uint32_t& count) {
    // Zeroed first, so a failed read leaves the caller with 0 and not with an earlier size.
    count = 0;
    StreamRecord record;
    if (!ReadOneRecord(source, group, label, tag, 1, &record)) {
        return false;
    }
    const std::uint32_t n = record.Element(0);
    if (tag == RecordTag::Int && static_cast<std::int32_t>(n) < 0) {
        return source.Describe(record.offset, group, label, "negative count");
    }
    // Dividing the bytes avoids multiplying n, which could overflow 32 bits. With 100 bytes left
    // and 5 records per item the limit is 100 / 2 / 5 = 10: a count of 10 passes, 11 fails.
    if (records_per_item != 0 && source.Remaining() / 2 / records_per_item < n) {
        return source.Describe(record.offset, group, label,
                               "count " + std::to_string(n) + " exceeds the remaining records");
    }
    count = n;
    return true;
}

namespace {

// prefix + name + "[" + index + "]" + end, put together in one allocation.
std::string IndexedText(std::string_view prefix, std::string_view name, std::uint32_t index, std::string_view end) {
    // Ten digits hold the largest index, 4294967295, so to_chars cannot run out of room.
    char digits[10];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), index);
    const std::string_view number(digits, static_cast<std::size_t>(written.ptr - digits));
    std::string label;
    label.reserve(prefix.size() + name.size() + number.size() + 2 + end.size());
    label += prefix;
    label += name;
    label += '[';
    label += number;
    label += ']';
    label += end;
    return label;
}

}  // namespace

std::string ItemPrefix(std::string_view prefix, std::string_view name, std::uint32_t index) {
    return IndexedText(prefix, name, index, ".");
}

std::string IndexedLabel(std::string_view prefix, std::string_view name, std::uint32_t index) {
    return IndexedText(prefix, name, index, "");
}

}  // namespace tdm::convert
