// The field tables of the old-save import: constant rows that say, for every
// label a section or an object of an old save can carry, where its value goes
// in the save document and how it is converted.
//
// One set of tables serves both directions: the section converter looks each
// record's label up and writes the value at the row's member path; the record
// source over a save document looks up the same rows to answer with records.
//
// Label conventions. A record label carries list indexes as decimal numbers
// in brackets ("BuildingJob[3].RepairID"); a row label writes each of them as
// "[]" ("BuildingJob[].RepairID"), and so does the member path
// ("building_jobs[].object"), whose markers take the record's indexes from
// left to right. Labels compare byte for byte. Row order matters: a label
// that stands in several rows takes them in turn, record by record (the
// original writes some members twice); a `Nested` row's label is a prefix
// whose rest is looked up in its nested table, and a `Nested` row with an
// empty label and member includes a whole table (it stands last).
//
// Every table is immutable data with static lifetime, shared by all threads.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tdm::convert {

// How a record's value is converted; the value is stored in the row.
enum class FieldKind : std::uint8_t {
    F32 = 0,           // a float, as the document's f32 value
    I32 = 1,           // a signed integer
    U32 = 2,           // an unsigned integer
    Bool = 3,          // 0 or 1 as false or true; anything else is refused
    ByteFlag = 4,      // a byte flag as an unsigned integer, unchecked
    I32List = 5,       // every item as a signed integer
    F32List = 6,       // every item as an f32 value
    AppendU32 = 7,     // one unsigned value per record, appended to one list
    WideText = 8,      // UTF-16 text
    Text = 9,          // text in the engine code page
    Name = 10,         // converted exactly like Text
    BuildingKey = 11,  // a position in the catalogue's building list, -1 none
    BeerKey = 12,      // the same in the beer list
    EventKey = 13,     // the same in the event list
    Enum = 14,         // the name of the value in the row's enumeration list
    EmptyList = 15,    // a list's size: an empty list, its elements follow
    Nested = 16,       // the rest of the label is looked up in `nested`
    Dropped = 17,      // nothing is written
    Special = 18,      // handed to the section's own handler
};

struct FieldRow;

// A table: its rows in order.
using FieldTable = std::span<const FieldRow>;

struct FieldRow {
    // The label with every list index written "[]"; for a Nested row the
    // prefix of the nested labels (ends in "." or is empty). Never null.
    const char* label;
    // The member path relative to the object the table fills; null for
    // Dropped and Special rows, never null (possibly empty) for Nested rows.
    const char* member;
    FieldKind kind;
    // The nested table of a Nested row; empty otherwise.
    FieldTable nested;
    // The enumeration list of an Enum row (1-8, as content::EnumFieldToJson
    // numbers them); 0 otherwise.
    std::uint8_t enumeration;

    constexpr FieldRow(const char* label_text, const char* member_path, FieldKind row_kind,
                       FieldTable nested_rows = {}, std::uint8_t enumeration_list = 0)
        : label(label_text),
          member(member_path),
          kind(row_kind),
          nested(nested_rows),
          enumeration(enumeration_list) {}
};

// A table with the name that selects it: a section's name, or the table's
// own name for the object tables.
struct NamedFieldTable {
    std::string_view name;
    FieldTable table;
};

}  // namespace tdm::convert
