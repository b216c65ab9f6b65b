// The labels of an object entry's fields and how they name places in it.
//
// A label is a dotted path from the entry ("base.owner",
// "moving.path.valid"; "pos" names a member of the entry itself). The first
// "[]" of a label of two or more characters marks a list: the path before it
// leads to an array, the element is the k-th, k counting the earlier uses of
// that exact label in the entry, and the path after the "[]" and its dot
// leads on inside the element ("table.chairs[].seated"). Only list labels
// need their uses counted: the count picks nothing for any other label.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tdm::object {

struct LabelParts {
    std::string_view head;  // the path to the array, or the whole label
    bool list = false;
    std::string_view tail;  // the path inside the element; may be empty
};

// Splits a label at its first list mark. Pure.
LabelParts SplitLabel(std::string_view label);

// Calls `step` with each dot-separated segment of `path` in order (an empty
// path has none); stops at the first step that returns false and returns
// whether every step went on.
template <typename Step>
bool ForEachSegment(std::string_view path, Step&& step) {
    while (!path.empty()) {
        const std::size_t dot = path.find('.');
        const std::string_view segment = path.substr(0, dot);
        if (!step(segment)) {
            return false;
        }
        if (dot == std::string_view::npos) {
            break;
        }
        path.remove_prefix(dot + 1);
    }
    return true;
}

// The use counts of the list labels of one entry.
class LabelUses {
public:
    // The number of earlier uses of the list label, counting this one.
    std::uint32_t Next(std::string_view label);

private:
    std::vector<std::pair<std::string, std::uint32_t>> uses_;
};

}  // namespace tdm::object
