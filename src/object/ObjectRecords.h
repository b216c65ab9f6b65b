// The records every object entry carries: "base" (the saved fields of Base),
// "sprite" (the animation state of the object's sprite instance), the
// attached sprites some classes keep beside it, and the copies of the
// class-wide staff counters that staff records carry.
//
// Base record, in written order: "base.waiting_for_death",
// "base.requires_attention", "base.owner", "base.state" (by name),
// "base.visible", "base.draw_offset_x", "base.draw_offset_y" (unsigned
// integers of the 32-bit values), "base.sprite" (the sprite's name), then the
// entry's "sprite", then "base.debug_break" and "base.select_level". The
// reader also takes the entry's "type" (the object's name), "id" and "pos".
//
// A sprite record: "start_time", "anim_type" (play mode), "fps", "anim",
// "frame", "dir", "palette", "lit" (mark), "keyline", "triggered_sound"
// (frame sounds); its messages use those member names as labels. An attached
// sprite is "sprite" (its name) followed by the members of a sprite record.
//
// All messages and value forms are those of the entry writer and reader.
#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "object/ObjectStateReader.h"
#include "object/ObjectStateWriter.h"

namespace tdm::game {
struct GameContext;
}

namespace tdm::object {

struct Base;
class SpriteInstance;

// Writes the base record and "sprite". An object without a sprite instance
// records "<prefix>.base.sprite: no sprite instance" and gets no "sprite".
void WriteBase(const Base& object, ObjectStateWriter& writer);
// Makes `node` the sprite record of the instance.
void WriteSprite(const SpriteInstance& instance, nlohmann::ordered_json& node, ObjectStateWriter& writer);
// Writes the attached sprite at the label when the slot holds an instance.
void WriteAttachedSprite(std::string_view label, const SpriteInstance* slot, ObjectStateWriter& writer);

// Reads the base record, the entry's "type", "id" and "pos", and "sprite".
// A bad "pos" ends it at once; an error before the sprite, or a sprite the
// new-sprite callback cannot make ("no sprite <name>"), ends it there. An
// object with an instance keeps it whatever the name.
void ReadBase(Base& object, ObjectStateReader& reader);
// Reads a sprite record into the instance; absent members (and an absent
// record) give 0.
void ReadSprite(SpriteInstance& instance, const nlohmann::json* value, ObjectStateReader& reader);
// Reads the attached sprite at the label into the slot's instance, first
// making one by the saved name through the new-sprite callback when
// `create` is set (the slot's former instance stays the caller's: a record
// reader creates only into an empty slot). Nothing at the label leaves the
// slot as it is.
void ReadAttachedSprite(std::string_view label, SpriteInstance*& slot, bool create, ObjectStateReader& reader);

// The class-wide counter a label names: "builder.class_count",
// "builder.whistling", "cleaner.class_count", "mechanic.class_count",
// "rep.class_count", "security.class_count"; any other label names the first.
std::int32_t& ClassCounter(game::GameContext& game, std::string_view label);
// The same counter, or null for a label outside the six.
std::int32_t* FindClassCounter(game::GameContext& game, std::string_view label);
// Writes the game context's counter of the label at the label.
void WriteClassCount(std::string_view label, ObjectStateWriter& writer);
// Reads the counter at the label and, while the entry has no error, hands
// label and value to the class-counter callback.
void ReadClassCount(std::string_view label, ObjectStateReader& reader);

}  // namespace tdm::object
