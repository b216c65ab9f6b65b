// The test read of one entry of a save document's "objects" list: the entry
// is read into a bare object of its class (object::kBare) under check
// callbacks that act on nothing, and everything made for it is freed again.
// A check creates no object or object id, no sprite instance, nothing on the
// grid, changes no staff class value and moves no counter; it tests exactly
// what the class's reader tests, plus that the class's factory could make the
// entry's creation name from the installed pack (buildings and tables are
// read with that catalogue definition).
//
// Every failure is one line beginning "object 0" (the bare object's id):
// "object 0: not an object", "object 0.<field>: <problem>", "object 0: no
// building \"tent\" in the installed pack". Exceptions of the JSON library or
// of allocation pass to the caller after everything is freed. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "save/SaveContexts.h"

namespace tdm::savegame {

// The check of class T (one of the twenty object classes), for an entry
// whose object type is `object_type`; true, with `error` empty, when the
// reader accepted the entry.
template <typename T>
[[nodiscard]] bool CheckObject(const nlohmann::json& entry, const world_save::ReadContext& context,
                               std::uint8_t object_type, std::string& error);

using ObjectCheck = bool (*)(const nlohmann::json& entry, const world_save::ReadContext& context,
                             std::uint8_t object_type, std::string& error);

// The check of a class id 1-20; null for any other id.
ObjectCheck ObjectCheckFor(std::uint8_t class_id);

// The check of the class the entry's identity names (object::ReadObjectIdentity):
// its identity errors, else the class's check.
[[nodiscard]] bool CheckObjectEntry(const nlohmann::json& entry, const world_save::ReadContext& context,
                                    std::string& error);

}  // namespace tdm::savegame
