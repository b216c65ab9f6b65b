// Finding the field-table row of an old-save record label.
//
// A record label carries its list indexes as decimal numbers in brackets;
// NormaliseLabel writes each as "[]", the form of the row labels, and hands
// the numbers back. FindFieldRow walks a table in row order: a plain row
// matches the raw or the normalised label; the first Nested row whose prefix
// begins the normalised label ends the walk with the lookup of the rest in
// its nested table. A label met for the n-th time (from 0) takes the n-th
// matching plain row, so members the original writes twice under one label
// go to their rows in turn. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "save/oldsave/FieldTable.h"

namespace tdm::convert {

// The label with every "[" digits "]" written "[]"; the digits' values
// (modulo 2^32) are appended to `indexes` when given. A "[" not followed by
// digits and "]" is kept with what follows ("a[]", "a[x]", "a[12" at the
// end), and gives no index.
[[nodiscard]] std::string NormaliseLabel(std::string_view label,
                                         std::vector<std::uint32_t>* indexes = nullptr);

// What a lookup found: the row (null when none) and its full member path
// (empty when the row has no member or nothing matched). The row points into
// the constant tables.
struct FieldMatch {
    const FieldRow* row = nullptr;
    std::string member;
};

// The row of `raw` (the label exactly as the record carries it) at its
// `occurrence` (0 for the label's first record in the group or run). The
// member of a row found through a Nested row is that row's member, ".", and
// the nested member; through an include row (empty member) the nested member
// alone.
[[nodiscard]] FieldMatch FindFieldRow(FieldTable table, std::string_view raw, std::uint32_t occurrence);

// The table named exactly `name` in `tables`; empty when there is none.
[[nodiscard]] FieldTable FindNamedFieldTable(std::span<const NamedFieldTable> tables, std::string_view name);

}  // namespace tdm::convert
