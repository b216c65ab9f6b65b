// The two forms of a save document, and completing a stored one from the
// schema's defaults.
//
// The section writers and readers work on the flat form: each field of a
// fixed-capacity engine array is one full-length JSON array, a group of named
// numbers is a plain array in the engine's index order, and the island's cell
// words are one list "flags" of 32-bit words. The file and the "tdm.save"
// schema hold the stored form: a group of named numbers is an object keyed by
// name, a fixed-capacity array is one list of records without its trailing
// free slots, and the cell words are the run-length lists of "cell_state",
// one per cell-state layer. A stored document may also leave out any member
// that has a schema default.
//
// On save, PackMapCellState turns the writers' flat document into the stored
// one before it is validated and written. On load, a document that passed
// ValidateSaveDocument is completed by ApplySchemaDefaults and turned back
// into the flat form by UnpackMapCellState. Packing then unpacking a flat
// document whose arrays have their full lengths gives back every value;
// only number representation (cell words as unsigned) and member order
// change.
//
// The transforms never throw and report nothing: a node of an unexpected
// shape (an object that is not one, a run that is not a pair of numbers) is
// left as it is. They keep no state and may run on any thread on a document
// that thread owns; the registry is only read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/JsonSchemaRegistry.h"

namespace tdm::save {

// A group of named numbers: at every object the path reaches (names joined by
// "."; "name[]" stands for every element of that array), `member` is an array
// of names.size() numbers when flat and an object keyed by the names when
// stored.
struct NamedValueGroup {
    std::string_view path;
    std::string_view member;
    std::span<const std::string_view> names;
};

// The value of a free slot of a fixed array.
enum class ColumnFill : std::uint8_t {
    Zero = 0,       // the integer 0
    FloatZero = 1,  // the floating-point number 0.0
    MinusOne = 2,   // the integer -1
    EmptyText = 3,  // the text ""
};

// One field of a fixed array's element: its flat member (an array of the
// row's length) and its key in a stored entry; a plain row's single column
// has no key, and its stored entries are the values themselves.
struct FixedArrayColumn {
    std::string_view flat_member;
    std::string_view element_key;
    ColumnFill fill = ColumnFill::Zero;
};

// A fixed-capacity engine array at every object the path reaches: `length`
// entries when flat, at most that many in `member` when stored. Either every
// column has an element key or the row is plain.
struct FixedArrayField {
    std::string_view path;
    std::string_view member;
    std::size_t length = 0;
    std::span<const FixedArrayColumn> columns;

    bool IsPlain() const { return columns.size() == 1 && columns[0].element_key.empty(); }
};

// The seven named value groups, in the order they are converted.
std::span<const NamedValueGroup> NamedValueGroups();

// The eighteen fixed arrays, in the order they are converted.
std::span<const FixedArrayField> FixedArrayFields();

// The state records an element of "objects" carries, by its "kind": building,
// scenery and table have "static" and their kind's record; animal "moving"
// and "shark"; guest, vehicle and performer "moving" and their kind; every
// other kind (staff) "moving", "staff" and a record named by its "class"
// ("waiter" -> "service", another non-empty class -> the class itself, none
// for a missing or empty class). Empty when "kind" is not a text or "class"
// is present but not a text.
std::vector<std::string> RecordsOfKind(const nlohmann::json& object);

// Completes a stored document from the "tdm.save" schema of the registry:
// every element of "objects" gains the empty state records of its kind, then
// every member with a "default" that it lacks (following "properties",
// "default", "items" and "#/$defs/..." references only, so shared definitions
// contribute nothing), and a sprite "dir" of 0 unless the object or its
// sprite has a "dir"; a building "queue" or "events" whose "owner" is -1
// takes the building's "id". No existing member is replaced otherwise and no
// other part of the document is visited. Without a "tdm.save" schema the
// document stays as it is.
void ApplySchemaDefaults(nlohmann::json& document, const json_schema::Registry& registry);

// Stored form to flat form, in place: the named value groups become arrays
// (a missing group count zeros of 0.0, unknown names dropped), the fixed
// arrays become one full-length array per column (missing entries and members
// their column's fill) and "map.cell_state" becomes "map.flags".
void UnpackMapCellState(nlohmann::json& document);

// Flat form to stored form, in place: the named value groups become objects
// (in their place), each fixed array becomes one list of entries without the
// trailing all-fill entries (appended after the object's other members), and
// "map.flags" becomes "map.cell_state" (after the map's other members). A
// missing member stays missing.
void PackMapCellState(nlohmann::ordered_json& document);

}  // namespace tdm::save
