// The objects of an old save and the layouts of the props.
//
// After the ObjectManager fields the stream holds every world object in three
// groups: the buildings, the guests, then all others, their sizes being
// ObjectManager's records 3, 4 and 5. An object has no class record: it opens
// with its type byte and its name, continues with its class's records and
// ends with layers shared by every prop (the prop tail) or every mover (the
// mover tail, MoverLayouts.h), the last being the object base common to all.
// Each object becomes one RecordGroup named after its class, its class_id the
// type byte and its base_index the first record of the shared tail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "save/oldsave/RecordGroup.h"
#include "save/oldsave/RecordSource.h"

namespace tdm::convert {

inline constexpr std::uint8_t kLastObjectClass = 20;

// The stream's own name of class 1 to 20 ("Scenery", "BuildingObject", ...);
// empty for any other id.
[[nodiscard]] std::string_view ObjectClassName(std::uint8_t class_id);

// Reads the three object groups that follow `object_manager` (a section read
// in full) and appends one group per object. Counts below 0, or whose sum at
// 60 bytes an object exceeds what remains, fail with
// "object counts exceed the input" before any object is read; a type in the
// third group that is not a class of that group fails with
// "unsupported type <n>". A failing object is not appended. The objects keep
// their records in `object_manager`'s store.
[[nodiscard]] bool ReadOldSaveObjects(RecordSource& source, const RecordGroup& object_manager,
                                      std::vector<RecordGroup>& objects);

// Reads the layout of class `class_id` after an object's type and name.
[[nodiscard]] bool ReadObjectBody(RecordSource& source, RecordGroup& object, std::uint8_t class_id);

// The layers shared by the class layouts.
//
// Whether a sprite state follows: the next record is a float.
[[nodiscard]] bool HasSpriteState(RecordSource& source, const RecordGroup& object, const std::string& prefix);
// The ten records of a sprite state under `prefix` ("sprite.", "sprites[2].").
[[nodiscard]] bool ReadSpriteState(RecordSource& source, RecordGroup& object, const std::string& prefix);
// The 26 records that end every object.
[[nodiscard]] bool ReadObjectBase(RecordSource& source, RecordGroup& object);

}  // namespace tdm::convert
