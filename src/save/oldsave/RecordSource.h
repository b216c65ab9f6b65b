// The abstract source of labelled old-save records.
//
// Every section and object layout reads through this interface only: it asks
// for the next record, naming the label to store it under, the tag it must
// have and the item count it must hold. The binary stream answers strictly in
// stream order and ignores labels (StreamSource); a save document read back
// as records answers by label. Contract for every implementation:
// - a false result always comes with an error text, and the reading stops;
// - ReadRecord appends to the group exactly when it returns true, in call
//   order, so a group's records are in input order;
// - HasRecord consumes nothing and sets no error;
// - EnterClass names the group whether it succeeds or not;
// - Remaining of a source without a byte count is large enough that no count
//   check fails.
// A source belongs to one reading on one thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "save/oldsave/RecordGroup.h"
#include "save/oldsave/RecordStream.h"

namespace tdm::convert {

// One row of a layout table. A count of 0 leaves the item count unchecked
// (text records).
struct RecordSpec {
    std::string_view label;
    RecordTag tag;
    std::uint32_t count;
};

class RecordSource {
public:
    virtual ~RecordSource();

    // Reads the next record under `label`; it must carry `tag` and, unless
    // `count` is 0, exactly `count` items. On true the record is appended to
    // `group` (its label kept in the group's store, so `label` need only
    // last the call) and copied to `out` when given.
    [[nodiscard]] virtual bool ReadRecord(RecordGroup& group, std::string_view label, RecordTag tag,
                                          std::uint32_t count, StreamRecord* out) = 0;
    // ReadRecord for each row in order, under `prefix` + the row's label;
    // false at the first failure. With an empty prefix the records may view
    // the rows' labels rather than copies, so the rows' labels must outlast
    // the group, and a source may keep the prefixed labels of a table by its
    // address: the rows must be constants (the layouts' tables are).
    [[nodiscard]] virtual bool ReadRecords(RecordGroup& group, std::string_view prefix,
                                           std::span<const RecordSpec> rows);
    // Whether the records that follow carry exactly `tags`, in order; `label`
    // names the first of them. Consumes nothing; an empty list gives true.
    [[nodiscard]] virtual bool HasRecord(const RecordGroup& group, std::string_view label,
                                         std::span<const RecordTag> tags) = 0;
    // Names the group `name`, consumes the class record that opens it and
    // sets the group's offset. The class record is not added to the group.
    [[nodiscard]] virtual bool EnterClass(RecordGroup& group, std::string_view name) = 0;
    // Sets the error text for a record of `group` labelled `label` at
    // `offset`; always false.
    virtual bool Describe(std::uint64_t offset, const RecordGroup& group, std::string_view label,
                          std::string_view message) = 0;
    // The current position in the input.
    [[nodiscard]] virtual std::uint64_t Offset() const = 0;
    // An upper bound on the bytes still to come.
    [[nodiscard]] virtual std::uint64_t Remaining() const = 0;
};

}  // namespace tdm::convert
