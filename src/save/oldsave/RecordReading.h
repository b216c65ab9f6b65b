// The table-driven reads every section and object layout is written with.
//
// A fixed run of records is a constexpr table of RecordSpec rows read by
// ReadRecordTable; only loops, look-aheads and checks are code.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "save/oldsave/RecordSource.h"

namespace tdm::convert {

// Every row in order with the label prefix + row label (RecordSource's
// ReadRecords); stops at the first failure. An empty table reads nothing and
// succeeds.
[[nodiscard]] bool ReadRecordTable(RecordSource& source, RecordGroup& group, std::string_view prefix,
                                   std::span<const RecordSpec> rows);

// One record, optionally copied to `out` so the caller can branch on it.
[[nodiscard]] bool ReadOneRecord(RecordSource& source, RecordGroup& group, std::string_view label, RecordTag tag,
                                 std::uint32_t count, StreamRecord* out = nullptr);

// The size record in front of a list (an int or a uint). An int below 0
// fails with "negative count"; unless `records_per_item` is 0, a size that
// the remaining bytes cannot hold (at 2 bytes for the smallest record) fails
// with "count <n> exceeds the remaining records", before any loop runs.
[[nodiscard]] bool ReadCount(RecordSource& source, RecordGroup& group, std::string_view label, RecordTag tag,
                             std::uint32_t records_per_item, std::uint32_t& count);

// prefix + name + "[" + index + "]."  ("Boat", 3 gives "Boat[3].").
[[nodiscard]] std::string ItemPrefix(std::string_view prefix, std::string_view name, std::uint32_t index);

// prefix + name + "[" + index + "]" with no dot ("GuestKeyword[19]").
[[nodiscard]] std::string IndexedLabel(std::string_view prefix, std::string_view name, std::uint32_t index);

}  // namespace tdm::convert
