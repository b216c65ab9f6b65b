/*
 * Supplies the default table read, which joins prefix and row label and leaves the reading itself
 * to the implementation's ReadRecord.
 */
#include "save/oldsave/RecordSource.h"

#include <string>

namespace tdm::convert {

RecordSource::~RecordSource() = default;

bool RecordSource::ReadRecords(RecordGroup& group, std::string_view prefix, std::span<const RecordSpec> rows) {
    std::string label;
    for (const RecordSpec& row : rows) {
        // Overwrites the previous row's label, which ReadRecord no longer needs.
        label.assign(prefix);
        label += row.label;
        if (!ReadRecord(group, label, row.tag, row.count, nullptr)) {
            return false;
        }
    }
    return true;
}

}  // namespace tdm::convert
