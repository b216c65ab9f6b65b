// Editing one member of a JSON document for a table of corrupt-input cases:
// a case names a JSON pointer and the value to put there, null meaning "take
// the member away".
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace tdm::test {

// Sets the value at `pointer`, or erases the member when `value` is null.
template <typename Json>
void SetOrErase(Json& document, const std::string& pointer, const Json& value) {
    const typename Json::json_pointer at(pointer);
    if (value.is_null()) {
        document[at.parent_pointer()].erase(at.back());
    } else {
        document[at] = value;
    }
}

}  // namespace tdm::test
