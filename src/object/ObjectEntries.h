// The entries of a save document's "objects" list and its
// "managers.objects" record: one entry per live object, with the object's
// identity ("id", "kind", "type", "class", "pos", "created_as") followed by
// its class's records (ObjectRecordTable.h) and, for buildings, the rotation
// "dir" ("n", "e", "s", "w") taken out of the sprite record.
//
// Kinds and classes by class id: 1 "scenery", 2 "building", 3 "guest",
// 4 "vehicle", 5 "table", 13 "animal"; staff "staff" with the classes
// "service" (6), "lifeguard" (7), "mechanic" (8), "rep" (9), "builder" (10),
// "cleaner" (11), "security" (12), "waiter" (19); performers "performer" with
// "cabaret" (14), "singer" (15), "weightlifter" (16), "catwalk" (17),
// "wettshirt" (18), "aerobic" (20). Reading accepts any class of the table
// under either of the kinds "staff" and "performer".
//
// Every operation reports through a one-line error text and its result;
// nothing throws for data. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "object/ObjectLoadCallbacks.h"
#include "object/SaveLoadServices.h"
#include "save/SaveContexts.h"

namespace tdm::object {

struct Base;

// The kind name of a class id ("staff" for ids outside the table) and its
// class name (empty for the classes without one).
std::string_view KindName(std::uint8_t class_id);
std::string_view ClassName(std::uint8_t class_id);

// Replaces `entry` by the object's entry; true when no error was recorded.
// Errors begin with the kind and id ("guest 17"); a class id outside 1-20 or
// without a writer fails with ": no writer for object type <id>" and writes
// nothing; a building whose direction is above 3 fails with ": building
// rotation out of range".
[[nodiscard]] bool WriteObject(const Base& object, const world_save::WriteContext& context,
                               nlohmann::ordered_json& entry, std::string& error);

// Replaces `node` by "managers.objects"; a keyline byte above 1 fails with
// "ObjectManager.keyline: bool value <byte>" (and is written true).
[[nodiscard]] bool WriteObjectManagerSection(std::uint32_t next_id, std::uint8_t keyline,
                                             nlohmann::ordered_json& node, std::string& error);

// The class id and the creation name (engine text: "created_as", else
// "type") of an entry. Errors: "objects: an entry without an id",
// "object <id>: no object type for kind '<kind>'", "object <id>.created_as:
// a character outside the code page".
[[nodiscard]] bool ReadObjectIdentity(const nlohmann::json& entry, const world_save::ReadContext& context,
                                      std::uint8_t& class_id, std::string& creation_name, std::string& error);

// Reads the entry into the object, which already carries its class id and
// id; true when no error was recorded. Errors begin with "object <id>".
[[nodiscard]] bool ReadObject(const nlohmann::json& entry, const world_save::ReadContext& context,
                              const world_save::ObjectLoadCallbacks& callbacks, Base& object, std::string& error);

// Checks the whole list and "managers.objects" and fills the slot table:
// buildings from slot 0, guests from 500, others from 2000, in entry order.
// Errors: "managers.objects: not an object", the identity errors, "object
// <id>: not in the order buildings, guests, others", "object <id>: its list
// is full", "managers.objects.next_id: not a 32-bit unsigned number",
// "managers.objects.keyline: not a bool". Ids are not checked here.
[[nodiscard]] bool ReadObjectList(const nlohmann::json& manager, const nlohmann::json& objects,
                                  const world_save::ReadContext& context, SavedObjectList& list,
                                  std::string& error);

}  // namespace tdm::object
