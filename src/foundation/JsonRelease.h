// Freeing big JSON trees quickly.
//
// The JSON library frees a non-empty array or object by first moving every
// element onto a heap stack of its own, and then each element's containers
// the same way: for a save document of thousands of objects that costs
// several times the frees themselves. ReleaseJsonTree empties the containers
// from the leaves up instead, so that each one is freed at once.
//
// Pure functions on a tree the caller owns; any thread.
#pragma once

#include <nlohmann/json.hpp>

namespace tdm::foundation {

// Empties `node` (it stays an empty array or object, or its scalar value),
// freeing everything it held. Containers nested deeper than a save document
// goes are left to the library's own destructor, which takes any depth.
void ReleaseJsonTree(nlohmann::json& node);
void ReleaseJsonTree(nlohmann::ordered_json& node);

}  // namespace tdm::foundation
