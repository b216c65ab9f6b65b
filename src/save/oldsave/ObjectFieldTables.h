// The field tables of the objects of an old save.
//
// An object's record group is converted in three runs: its two opening
// records with ObjectHeaderFields, its class's records with the class table
// (ObjectClassFieldTables), and the shared tail with StaticFields (props:
// scenery, buildings, tables) or MovingFields (every other class). Both tail
// tables end by including BaseFields, the layer of every object, which nests
// SpriteFields under "sprite."; the staff classes include StaffFields last.
// Member paths are relative to the object's entry in the document's
// "objects" list ("base.", "static.", "moving.", "sprite", and one state
// record per class such as "building." or "security.").
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "save/oldsave/FieldTable.h"

namespace tdm::convert {

// One entry per class id 0 to 20; class 0 has an empty table. Classes 14 to
// 18 and 20 (the performers) share one table, classes 6 and 19 another.
inline constexpr std::size_t kObjectClassTableCount = 21;
[[nodiscard]] std::span<const FieldTable, kObjectClassTableCount> ObjectClassFieldTables();

// The runs every object group has besides its class records.
[[nodiscard]] FieldTable ObjectHeaderFields();
[[nodiscard]] FieldTable StaticFields();
[[nodiscard]] FieldTable MovingFields();

// Every object table once, by its own name ("SceneryFields", ...,
// "BaseFields", "SpriteFields", "PathFields", "StaffFields",
// "AttachedSpriteFields"): the fourteen class tables, then the others.
[[nodiscard]] std::span<const NamedFieldTable> ObjectFieldTables();

}  // namespace tdm::convert
