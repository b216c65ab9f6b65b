// Labelled records and the named groups that hold them: a section of an old
// save ("World", "ObjectManager", ...) or one object's records.
//
// Labels are not in the file: the layouts give them, spelled as the original
// game named its members (misspellings kept), and a list item's label carries
// its decimal index in brackets. Labels may repeat within a group.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "save/oldsave/RecordStream.h"

namespace tdm::convert {

struct LabelledRecord {
    std::string label;
    StreamRecord record;
};

struct RecordGroup {
    std::string name;
    std::uint64_t offset = 0;  // where the group begins in the input
    std::uint8_t class_id = 0;  // 1 to 20 for an object, 0 for a section
    std::vector<LabelledRecord> records;  // in the order read
    // For an object: the index in records of the first record of the layers
    // shared by every prop or every mover; 0 otherwise.
    std::uint64_t base_index = 0;

    // The first record whose label is exactly `label`, or null. The pointer
    // lives as long as the group is not changed.
    [[nodiscard]] const LabelledRecord* Find(std::string_view label) const;
};

}  // namespace tdm::convert
