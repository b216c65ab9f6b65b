// What the save-document layer lends to the section and object code for one
// save or one load: the pack's object-state names, the text converter
// between the engine code page and UTF-8, and the catalogue key lookups of
// buildings, beers and events.
//
// The document writer builds a WriteContext for one call of its document
// write and the loader a ReadContext for one queued load; the section and
// record code only reads them, during its call, and never keeps them. A
// lookup refers to the catalogue index it was built from, so a context never
// outlives that index. An empty member means "not available": the record
// code says what it does then.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "content/EnumeratedFields.h"

namespace tdm::world_save {

struct WriteContext {
    // Object-state number to the pack's state name ("STATE_...").
    content::ObjectStateNames object_states;
    // Engine code-page text to UTF-8.
    std::function<std::string(std::string_view engine_text)> to_utf8;
    // Catalogue index to content key; the empty text for an index without an entry.
    std::function<std::string(std::int32_t index)> building_key;
    std::function<std::string(std::int32_t index)> beer_key;
    std::function<std::string(std::int32_t index)> event_key;
    // Whether the building with the object id is being built or pulled down
    // (a missing predicate counts as false).
    std::function<bool(std::int32_t id)> is_under_construction;
    std::function<bool(std::int32_t id)> is_under_demolition;
};

struct ReadContext {
    // Object-state number to the pack's state name; read by name.
    content::ObjectStateNames object_states;
    // UTF-8 to the engine code page; false at the first character the code
    // page lacks (`out` is then incomplete).
    std::function<bool(std::string_view utf8, std::string& out)> to_engine_text;
    // Content key to catalogue index; negative when the catalogue lacks the key.
    std::function<std::int32_t(std::string_view key)> building_index;
    std::function<std::int32_t(std::string_view key)> beer_index;
    std::function<std::int32_t(std::string_view key)> event_index;
};

}  // namespace tdm::world_save
