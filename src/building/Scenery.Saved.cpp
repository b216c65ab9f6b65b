// The scenery's record in a save document and the scenery's row of the
// object record table.
#include <array>
#include <cstdint>

#include "building/Scenery.h"
#include "building/SceneryRecordRow.h"
#include "foundation/FatalInvariant.h"
#include "object/Manager.h"
#include "object/ObjectRecordTable.h"
#include "object/ObjectStateReader.h"
#include "object/ObjectStateWriter.h"
#include "object/PropRecord.h"
#include "object/RecordFields.h"

namespace tdm::building {

namespace {

using object::FieldRef;
using F = object::FieldForm;

// The whole array is written, whatever max_attached says, so a one-seat object also saves its
// unused second entry.
void WriteAttachedGuests(const Scenery& s, std::string_view label, object::ObjectStateWriter& writer) {
    writer.WriteIntArray(label, s.attached_guests.data(), s.attached_guests.size());
}
void ReadAttachedGuests(Scenery& s, std::string_view label, object::ObjectStateReader& reader) {
    reader.ReadIntArray(label, s.attached_guests.data(), s.attached_guests.size());
}

// The reburn rectangle keeps its four values as unsigned words in the
// order left, top, right, bottom.
void WriteReburnRect(const Scenery& s, std::string_view label, object::ObjectStateWriter& writer) {
    // The casts carry the bit pattern through the signed rectangle: the word 4294967295 is written
    // as -1 and ReadReburnRect turns it back into 4294967295.
    const auto& r = s.reburn_rect;
    writer.WriteRect(label, {static_cast<std::int32_t>(r[0]), static_cast<std::int32_t>(r[1]),
                             static_cast<std::int32_t>(r[2]), static_cast<std::int32_t>(r[3])});
}
void ReadReburnRect(Scenery& s, std::string_view label, object::ObjectStateReader& reader) {
    const object::SavedRect r = reader.ReadRect(label);
    s.reburn_rect = {static_cast<std::uint32_t>(r.left), static_cast<std::uint32_t>(r.top),
                     static_cast<std::uint32_t>(r.right), static_cast<std::uint32_t>(r.bottom)};
}

void WriteScreenRect(const Scenery& s, std::string_view label, object::ObjectStateWriter& writer) {
    const object::ScreenRect& r = s.screen_rect;
    writer.WriteRect(label, {r.left, r.top, r.right, r.bottom});
}
void ReadScreenRect(Scenery& s, std::string_view label, object::ObjectStateReader& reader) {
    const object::SavedRect r = reader.ReadRect(label);
    s.screen_rect = {r.left, r.top, r.right, r.bottom};
}

// One table serves saving and loading, so a field added here takes part in both. A plain field
// gives an accessor to its member; a custom one leaves that null and gives a write and read pair.
// The array size must match the rows: a larger number would leave empty rows at the end. The lamp
// hours are stored because SetUpLight may have drawn them at random, and a loaded lamp should keep
// them.
constexpr std::array<object::RecordField<Scenery>, 16> kSceneryFields = {{
    {"scenery.attached_guests", F::kCustom, nullptr, &WriteAttachedGuests, &ReadAttachedGuests},
    {"scenery.items", F::kInt, [](Scenery& s) { return FieldRef(s.items); }},
    {"scenery.attached_count", F::kInt, [](Scenery& s) { return FieldRef(s.attached_count); }},
    {"scenery.max_attached", F::kInt, [](Scenery& s) { return FieldRef(s.max_attached); }},
    {"scenery.free_seat", F::kInt, [](Scenery& s) { return FieldRef(s.free_seat); }},
    {"scenery.vandalised", F::kBool, [](Scenery& s) { return FieldRef(s.vandalised); }},
    {"scenery.repair_state", F::kUnsigned, [](Scenery& s) { return FieldRef(s.repair_state); }},
    {"scenery.flash_light", F::kBool, [](Scenery& s) { return FieldRef(s.flash_light); }},
    {"scenery.pre_vandalism_anim", F::kUnsigned, [](Scenery& s) { return FieldRef(s.pre_vandalism_anim); }},
    {"scenery.reburn_rect", F::kCustom, nullptr, &WriteReburnRect, &ReadReburnRect},
    {"scenery.screen_rect", F::kCustom, nullptr, &WriteScreenRect, &ReadScreenRect},
    {"scenery.lights_on", F::kFloat, [](Scenery& s) { return FieldRef(s.lights_on); }},
    {"scenery.lights_off", F::kFloat, [](Scenery& s) { return FieldRef(s.lights_off); }},
    {"scenery.sound_playing", F::kBool, [](Scenery& s) { return FieldRef(s.sound_playing); }},
    {"scenery.owner_building", F::kInt, [](Scenery& s) { return FieldRef(s.owner_building); }},
    {"scenery.can_select", F::kBool, [](Scenery& s) { return FieldRef(s.can_select); }},
}};

// The scenery of a class-1 object; the object manager makes only scenery for it.
template <typename Object>
auto& SceneryOf(Object& object) {
    auto* scenery = AsScenery(&object);
    if (scenery == nullptr) {
        foundation::FatalInvariant("building.scenery-record", "a class-1 object that is not scenery");
    }
    return *scenery;
}

// Scenery's own fields go first and the static and base part second. ReadEntry takes them in the
// same order, so the two must change together.
void WriteEntry(const object::Base& object, object::ObjectStateWriter& writer) {
    const Scenery& scenery = SceneryOf(object);
    WriteSceneryState(scenery, writer);
    object::WriteStaticAndBase(scenery, writer);
}

// Works in stages. The scenery fields are read, the behaviour is selected through the callback,
// and the static and base part follows. A failure in the first stage leaves before the callback,
// so no behaviour is chosen from half-read fields.
void ReadEntry(object::Base& object, object::ObjectStateReader& reader) {
    Scenery& scenery = SceneryOf(object);
    ReadSceneryState(scenery, reader);
    if (reader.Failed()) {
        return;
    }
    reader.Callbacks().select_scenery_behaviour(scenery);
    object::ReadStaticAndBase(scenery, reader);
    // The footprint is registered after both parts have been read without failure, so a broken
    // record puts nothing on the grid.
    if (!reader.Failed()) {
        reader.Callbacks().register_footprint(scenery);
    }
}

// Gives the kind and not the name set by SetName, since the creating constructor looks up its
// definition by kind.
const char* CreationName(const object::Base& object) { return SceneryOf(object).kind_name; }

}  // namespace

// Covers the table's fields alone; the static and base part is added by WriteEntry, so a caller
// using this directly must store that part itself.
void WriteSceneryState(const Scenery& scenery, object::ObjectStateWriter& writer) {
    object::WriteFields<Scenery>(kSceneryFields, scenery, writer);
}

// Reports failure through the reader and not by a result. Callers test reader.Failed() afterwards,
// as ReadEntry does.
void ReadSceneryState(Scenery& scenery, object::ObjectStateReader& reader) {
    object::ReadFields<Scenery>(kSceneryFields, scenery, reader);
}

// Sets all three callbacks in one go, replacing whatever row the class had.
void InstallSceneryRecordRow() {
    object::SetObjectRecordRow(object::kSceneryClass, {&WriteEntry, &ReadEntry, &CreationName});
}

}  // namespace tdm::building
