// The records of a save document walk that no single document member holds:
// the constant section sizes and the view's coordinate pairs. The answers
// themselves are JsonSource's (DocumentRecords.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tdm::convert {

// The "sizeof" record of a section as the original writes it.
struct SectionSize {
    std::string_view section;
    std::int32_t size;
};

// Twelve rows, World first; EventManager and Weather have none.
[[nodiscard]] std::span<const SectionSize> SectionSizes();

// A view record that the document keeps as element `index` of the two-
// element list `member` of "view".
struct ViewPair {
    std::string_view label;
    std::string_view member;
    std::uint32_t index;
};

// The ten pairs: camera, position, velocity, move_start, move_destination.
[[nodiscard]] std::span<const ViewPair> ViewPairs();

}  // namespace tdm::convert
