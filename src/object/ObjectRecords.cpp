/*
 * Carries the fields that objects have in common, the animation state of sprites and the staff
 * counters between the game and the JSON entries. The writer and reader passed in hold the entry
 * and its error. Reading depends on order: the sprite's name comes before its state, because an
 * object without a sprite needs one created from that name first. Effects beyond the object go
 * through the reader's callbacks and run only while no error is recorded.
 */
#include "object/ObjectRecords.h"

#include <array>
#include <cstring>

#include "context/GameContext.h"
#include "object/Base.h"
#include "object/SpriteInstance.h"
#include "save/ContentKey.h"
#include "save/JsonFloatCodec.h"

namespace tdm::object {

namespace {

constexpr std::size_t kTypeTextSize = 32;
constexpr std::size_t kSpriteNameSize = 128;

// Copies the float's bytes, since set_position takes bit patterns rather than numbers: 1.0 becomes
// 0x3F800000. Converting the value instead would give 1.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The six counters saved with the staff records, in the order a label is
// looked up; the first row stands for any other label.
struct ClassCounterRow {
    std::string_view label;
    // A function rather than a pointer, because the counters belong to a context that is known
    // only at run time while the table is a compile-time constant.
    std::int32_t& (*counter)(game::GameContext& game);
};

// The index in hiredStaffCount is not the row number: "rep" uses 4 and "security" 5, and no label
// here reaches 3. The first row must stay first, as ClassCounter falls back on it.
constexpr std::array<ClassCounterRow, 6> kClassCounters = {{
    {"builder.class_count", [](game::GameContext& g) -> std::int32_t& { return g.hiredStaffCount[0]; }},
    {"builder.whistling", [](game::GameContext& g) -> std::int32_t& { return g.whistleCount; }},
    {"cleaner.class_count", [](game::GameContext& g) -> std::int32_t& { return g.hiredStaffCount[1]; }},
    {"mechanic.class_count", [](game::GameContext& g) -> std::int32_t& { return g.hiredStaffCount[2]; }},
    {"rep.class_count", [](game::GameContext& g) -> std::int32_t& { return g.hiredStaffCount[4]; }},
    {"security.class_count", [](game::GameContext& g) -> std::int32_t& { return g.hiredStaffCount[5]; }},
}};

// The members of a sprite record after "start_time": the integers, then the
// three flags, with their messages' labels.
constexpr std::array<const char*, 6> kSpriteIntegers = {"anim_type", "fps", "anim",
                                                        "frame",     "dir", "palette"};
// The order must match the flag arrays in WriteSpriteMembers and ReadSprite, which pair names and
// fields by position alone.
constexpr std::array<const char*, 3> kSpriteFlags = {"lit", "keyline", "triggered_sound"};
constexpr std::array<const char*, 3> kSpriteFlagErrorLabels = {"sprite.lit", "sprite.keyline",
                                                               "sprite.triggered_sound"};

// The pointer refers into the parsed document and is valid only as long as that is. A missing
// member gives null.
const nlohmann::json* Member(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() ? &*it : nullptr;
}

// Adds to the node without clearing it, so that WriteAttachedSprite can put the sprite's name in
// first.
void WriteSpriteMembers(const SpriteInstance& instance, nlohmann::ordered_json& node,
                        ObjectStateWriter& writer) {
    const SpriteAnimationState state = instance.AnimationState();
    save::FloatToJson(node["start_time"], state.start_time);
    // Paired by position with kSpriteIntegers, so play_mode is saved as "anim_type" and frame_rate
    // as "fps". The casts keep the bits of negative values: -1 is written as 4294967295.
    const std::array<std::uint32_t, 6> integers = {
        static_cast<std::uint32_t>(state.play_mode), state.frame_rate,
        static_cast<std::uint32_t>(state.animation), static_cast<std::uint32_t>(state.frame),
        static_cast<std::uint32_t>(state.direction), static_cast<std::uint32_t>(state.palette)};
    for (std::size_t i = 0; i < integers.size(); ++i) {
        node[kSpriteIntegers[i]] = integers[i];
    }
    // The saved names differ from the fields here too: mark becomes "lit" and frame_sounds becomes
    // "triggered_sound".
    const std::array<std::uint8_t, 3> flags = {state.mark, state.keyline, state.frame_sounds};
    for (std::size_t i = 0; i < flags.size(); ++i) {
        node[kSpriteFlags[i]] = writer.FlagValue(kSpriteFlagErrorLabels[i], flags[i]);
    }
}

}  // namespace

// Leaves out the name, id and position, which WriteObject has already put into the entry, although
// ReadBase reads them back.
void WriteBase(const Base& object, ObjectStateWriter& writer) {
    writer.WriteBool("base.waiting_for_death", object.waiting_for_death);
    writer.WriteBool("base.requires_attention", object.requires_attention);
    writer.WriteByte("base.owner", object.owner);
    writer.WriteEnum("base.state", static_cast<std::int32_t>(object.state));
    writer.WriteBool("base.visible", object.visible);
    // A negative offset is saved as its unsigned bits, so -4 appears as 4294967292.
    writer.WriteUnsigned("base.draw_offset_x", static_cast<std::uint32_t>(object.draw_offset_x));
    writer.WriteUnsigned("base.draw_offset_y", static_cast<std::uint32_t>(object.draw_offset_y));
    // A missing sprite is an error and makes WriteObject return false, but the members after it
    // are still written.
    if (object.sprite == nullptr) {
        writer.Child("base.sprite") = "";
        writer.Fail("base.sprite", "no sprite instance");
    } else {
        writer.Child("base.sprite") = writer.ToUtf8(object.sprite->SpriteName());
        // This is the record from which a building's "dir" is later taken out.
        WriteSprite(*object.sprite, writer.Child("sprite"), writer);
    }
    writer.WriteBool("base.debug_break", object.debug_break);
    writer.WriteUnsigned("base.select_level", static_cast<std::uint32_t>(object.select_level));
}

void WriteSprite(const SpriteInstance& instance, nlohmann::ordered_json& node, ObjectStateWriter& writer) {
    node = nlohmann::ordered_json::object();
    WriteSpriteMembers(instance, node, writer);
}

// An empty slot writes nothing at all, and ReadAttachedSprite takes the missing record to mean
// that there is nothing to restore.
void WriteAttachedSprite(std::string_view label, const SpriteInstance* slot, ObjectStateWriter& writer) {
    if (slot == nullptr) {
        return;
    }
    nlohmann::ordered_json node = nlohmann::ordered_json::object();
    node["sprite"] = writer.ToUtf8(slot->SpriteName());
    WriteSpriteMembers(*slot, node, writer);
    writer.Child(label) = std::move(node);
}

// Fills the object step by step and does not undo earlier fields when a later one fails. Placing
// the object and creating its sprite wait until everything read before them is free of errors.
void ReadBase(Base& object, ObjectStateReader& reader) {
    object.waiting_for_death = reader.ReadByte("base.waiting_for_death") != 0;
    object.requires_attention = reader.ReadByte("base.requires_attention") != 0;
    const std::string type = reader.ReadText("type", kTypeTextSize);
    // The game saves every name as its content key; any other text (a path,
    // say) is no name it could have written.
    if (!reader.Failed() && save::MakeKey(type) != type) {
        reader.Fail("type", "\"" + type + "\" is not a content key");
    }
    // The object's own name, when the game kept one that is not its key: it
    // must still make that key.
    std::string name = type;
    if (const nlohmann::json* given = reader.Find("name"); given != nullptr && !reader.Failed()) {
        name = reader.ReadText("name", given, kTypeTextSize);
        if (!reader.Failed() && save::MakeKey(name) != type) {
            reader.Fail("name", "\"" + name + "\" does not make the key \"" + type + "\"");
        }
    }
    if (!reader.Failed()) {
        // The buffer is cleared first because the copy adds no NUL of its own. Copying at most one
        // byte less than its size leaves the last byte zero.
        std::memset(object.name, 0, sizeof object.name);
        name.copy(object.name, sizeof object.name - 1);
    }
    object.id = reader.ReadInteger("id", reader.Find("id"));
    object.owner = reader.ReadByte("base.owner");

    const nlohmann::json* pos = reader.Find("pos");
    if (pos != nullptr && (!pos->is_array() || pos->size() != 3)) {
        reader.Fail("pos", "not an [x, y, z] list");
        return;
    }
    std::array<float, 3> xyz{};
    // With no "pos" the loop does not run and the three zeros stand.
    for (std::size_t i = 0; pos != nullptr && i < 3; ++i) {
        xyz[i] = reader.ReadFloat("pos", &(*pos)[i]);
    }
    // The callback may place the object on the live grid, so an error in an earlier field, such as
    // the name, holds it back as well.
    if (!reader.Failed()) {
        reader.Callbacks().set_position(object, Bits(xyz[0]), Bits(xyz[1]), Bits(xyz[2]));
    }

    object.state = static_cast<std::uint32_t>(reader.ReadIntOrState("base.state"));
    object.visible = reader.ReadByte("base.visible") != 0;
    object.draw_offset_x = reader.ReadInteger("base.draw_offset_x", reader.Find("base.draw_offset_x"));
    object.draw_offset_y = reader.ReadInteger("base.draw_offset_y", reader.Find("base.draw_offset_y"));
    const std::string sprite_name = reader.ReadText("base.sprite", kSpriteNameSize);
    if (reader.Failed()) {
        return;
    }
    // An object that already has a sprite keeps that instance and only has its state replaced; the
    // saved name is then not used to choose another.
    if (object.sprite == nullptr) {
        object.sprite = reader.Callbacks().new_sprite(sprite_name);
        if (object.sprite == nullptr) {
            reader.Fail("base.sprite", "no sprite " + sprite_name);
            return;
        }
    }
    ReadSprite(*object.sprite, reader.Find("sprite"), reader);
    object.debug_break = reader.ReadByte("base.debug_break") != 0;
    object.select_level = reader.ReadInteger("base.select_level", reader.Find("base.select_level"));
}

// A missing record is not an error here: each member is then passed to the reader as null, as a
// single missing member would be. The state is gathered first and handed to the instance in one
// call.
void ReadSprite(SpriteInstance& instance, const nlohmann::json* value, ObjectStateReader& reader) {
    if (value != nullptr && !value->is_object()) {
        reader.Fail("sprite", "not an object");
        return;
    }
    const auto member = [value](const char* name) {
        return value != nullptr ? Member(*value, name) : nullptr;
    };
    SpriteAnimationState state;
    state.start_time = reader.ReadFloat("sprite.start_time", member("start_time"));
    std::array<std::int32_t, 6> integers{};
    for (std::size_t i = 0; i < integers.size(); ++i) {
        integers[i] = reader.ReadInteger(kSpriteIntegers[i], member(kSpriteIntegers[i]));
    }
    // Unpacks by position, in the same order in which WriteSpriteMembers packed the values.
    state.play_mode = integers[0];
    state.frame_rate = static_cast<std::uint32_t>(integers[1]);
    state.animation = integers[2];
    state.frame = integers[3];
    state.direction = integers[4];
    state.palette = integers[5];
    std::array<std::uint8_t, 3> flags{};
    for (std::size_t i = 0; i < flags.size(); ++i) {
        flags[i] = static_cast<std::uint8_t>(reader.ReadInteger(kSpriteFlags[i], member(kSpriteFlags[i])));
    }
    state.mark = flags[0];
    state.keyline = flags[1];
    state.frame_sounds = flags[2];
    instance.SetAnimationState(state);
}

// With create set, the slot receives a new instance of the named sprite. Otherwise it must already
// hold one, and the name serves only for the error message. A missing or null record leaves the
// slot as it is.
void ReadAttachedSprite(std::string_view label, SpriteInstance*& slot, bool create,
                        ObjectStateReader& reader) {
    const nlohmann::json* value = reader.Find(label);
    if (value == nullptr || value->is_null()) {
        return;
    }
    if (!value->is_object()) {
        reader.Fail(label, "not an object");
        return;
    }
    // An attached sprite keeps its name inside its own record, whereas the object's main sprite
    // has it under "base.sprite".
    const std::string name = reader.ReadText(label, Member(*value, "sprite"), kSpriteNameSize);
    if (reader.Failed()) {
        return;
    }
    if (create) {
        slot = reader.Callbacks().new_sprite(name);
    }
    if (slot == nullptr) {
        reader.Fail(label, "no sprite " + name);
        return;
    }
    ReadSprite(*slot, value, reader);
}

// Returns null for an unknown label, so use this rather than ClassCounter where that case must be
// noticed. The pointer refers to the counter inside the given context, and writing through it
// changes the game.
std::int32_t* FindClassCounter(game::GameContext& game, std::string_view label) {
    for (const ClassCounterRow& row : kClassCounters) {
        if (row.label == label) {
            return &row.counter(game);
        }
    }
    return nullptr;
}

// Never fails: an unknown label yields the builder count, and a write through the result would
// change that.
std::int32_t& ClassCounter(game::GameContext& game, std::string_view label) {
    std::int32_t* counter = FindClassCounter(game, label);
    return counter != nullptr ? *counter : kClassCounters.front().counter(game);
}

// Takes the value straight from the running game, while ReadClassCount hands it to a callback, so
// that checking a document need not touch the game's counters.
void WriteClassCount(std::string_view label, ObjectStateWriter& writer) {
    // Widened as a signed number, so a negative count is saved with its sign.
    writer.Child(label) = static_cast<std::int64_t>(ClassCounter(game::GameContext::Get(), label));
}

void ReadClassCount(std::string_view label, ObjectStateReader& reader) {
    const std::int32_t value = reader.ReadInteger(label, reader.Find(label));
    if (!reader.Failed()) {
        reader.Callbacks().set_class_value(label, value);
    }
}

}  // namespace tdm::object
