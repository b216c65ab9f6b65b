// Value equality for "const", "enum" and "uniqueItems".
//
// Values of the same kind compare by content, numbers of different kinds by
// numeric value (1 equals 1.0), arrays element by element and objects member
// by member whatever their order in the text; strings compare byte by byte.
// Neither function recurses per nesting level of the values, so deeply nested
// documents cannot exhaust the stack.
#pragma once

#include <cstddef>

#include <nlohmann/json.hpp>

namespace tdm::json_schema {

// Whether the two values are equal in the sense above.
bool JsonEqual(const nlohmann::json& a, const nlohmann::json& b);

// A hash that agrees with JsonEqual: equal values hash alike. Only the first
// few nesting levels contribute, which keeps it cheap and bounded.
std::size_t JsonHash(const nlohmann::json& value);

}  // namespace tdm::json_schema
