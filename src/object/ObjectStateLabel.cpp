/*
 * Splits list labels at their mark and counts their uses, which lets the k-th use of one exact
 * label stand for element k.
 */
#include "object/ObjectStateLabel.h"

namespace tdm::object {

LabelParts SplitLabel(std::string_view label) {
    if (label.size() < 2) {
        return {label, false, {}};
    }
    const std::size_t mark = label.find("[]");
    if (mark == std::string_view::npos) {
        return {label, false, {}};
    }
    // "a[].b" leaves ".b", which loses its dot; "a[]" leaves nothing, meaning the element itself.
    std::string_view tail = label.substr(mark + 2);
    if (!tail.empty() && tail.front() == '.') {
        tail.remove_prefix(1);
    }
    return {label.substr(0, mark), true, tail};
}

std::uint32_t LabelUses::Next(std::string_view label) {
    for (auto& [text, count] : uses_) {
        if (text == label) {
            return count++;
        }
    }
    uses_.emplace_back(std::string(label), 1u);
    return 0;
}

}  // namespace tdm::object
