// The table's record in a save document.
#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "building/Table.h"
#include "building/TableRecord.h"
#include "content/WorldParams.h"
#include "foundation/FatalInvariant.h"
#include "object/ObjectRecordTable.h"
#include "object/ObjectRecords.h"
#include "object/ObjectStateReader.h"
#include "object/ObjectStateWriter.h"
#include "object/PropRecord.h"
#include "object/RecordFields.h"
#include "object/SpriteInstance.h"

namespace tdm::building {

namespace {

using object::FieldRef;
using F = object::FieldForm;

// A table without chair sprites still has this label looked up once per chair, because ReadChairs
// calls Find before it tests for a sprite.
constexpr const char* kChairSpriteLabel = "table.chairs[].sprite";
constexpr const char* kPlateSpriteLabel = "table.plates[].sprite";
constexpr const char* kPlateDrawLabel = "table.plates[].draw";

// Each getter returns a reference to the live member, so this one table serves both WriteFields
// and ReadFields and the two directions cannot drift apart. A new chair member is saved only once
// it has a row here.
constexpr std::array<object::RecordField<TableChair>, 5> kChairFields = {{
    {"table.chairs[].seated", F::kBool, [](TableChair& c) { return FieldRef(c.seated); }},
    {"table.chairs[].occupier", F::kInt, [](TableChair& c) { return FieldRef(c.occupier); }},
    {"table.chairs[].dir", F::kUnsigned, [](TableChair& c) { return FieldRef(c.dir); }},
    {"table.chairs[].position", F::kUnsigned, [](TableChair& c) { return FieldRef(c.position); }},
    {"table.chairs[].waiting_for_waiter", F::kBool, [](TableChair& c) { return FieldRef(c.waiting_for_waiter); }},
}};

// The constructor leaves this list empty when the definition's chair sprite is NONE, so emptiness
// stands for a table that has no chair art at all.
bool HasChairSprites(const Furniture& t) { return !t.chair_sprites.empty(); }
bool HasPlates(const Furniture& t) { return !t.plate_sprites.empty(); }

// The element of a list member the writer has made (or makes now).
nlohmann::ordered_json& Element(object::ObjectStateWriter& writer, std::string_view list, std::size_t index) {
    // An existing node that is not an array is replaced by an empty one. The returned reference
    // points into the array's storage, so use it before asking for a later element, which may make
    // the array grow and move.
    nlohmann::ordered_json& node = writer.Child(list);
    if (!node.is_array()) {
        node = nlohmann::ordered_json::array();
    }
    // Pads with empty objects up to the index: asking for element 2 of an empty list creates
    // elements 0, 1 and 2.
    while (node.size() <= index) {
        node.push_back(nlohmann::ordered_json::object());
    }
    return node[index];
}

void WriteChairs(const Furniture& t, std::string_view label, object::ObjectStateWriter& writer) {
    for (std::size_t i = 0; i < t.chairs.size(); ++i) {
        object::WriteFields<TableChair>(kChairFields, t.chairs[i], writer);
        // The sprite list may be shorter than the chair list, and an entry is null when no sprite
        // could be made. Such a chair keeps its plain fields but gets no "sprite" member.
        if (HasChairSprites(t) && i < t.chair_sprites.size() && t.chair_sprites[i] != nullptr) {
            object::WriteSprite(*t.chair_sprites[i], Element(writer, label, i)["sprite"], writer);
        }
    }
}

// The number of chairs comes from the table as it stands, not from the record, so the chairs must
// already have been created when this runs.
void ReadChairs(Furniture& t, std::string_view, object::ObjectStateReader& reader) {
    for (std::size_t i = 0; i < t.chairs.size(); ++i) {
        object::ReadFields<TableChair>(kChairFields, t.chairs[i], reader);
        const nlohmann::json* sprite = reader.Find(kChairSpriteLabel);
        if (HasChairSprites(t) && i < t.chair_sprites.size() && t.chair_sprites[i] != nullptr) {
            object::ReadSprite(*t.chair_sprites[i], sprite, reader);
        }
    }
}

void WritePlates(const Furniture& t, std::string_view label, object::ObjectStateWriter& writer) {
    if (!HasPlates(t)) {
        return;
    }
    // Runs over the chairs rather than the plate sprites, so the list gets one element per chair
    // even where a plate has no sprite.
    for (std::size_t i = 0; i < t.chairs.size(); ++i) {
        nlohmann::ordered_json& plate = Element(writer, label, i);
        if (i < t.plate_sprites.size() && t.plate_sprites[i] != nullptr) {
            object::WriteSprite(*t.plate_sprites[i], plate["sprite"], writer);
        }
        // A chair beyond the end of the draw flags is written as not drawn.
        plate["draw"] = i < t.plate_draw.size() && t.plate_draw[i];
    }
}

void ReadPlates(Furniture& t, std::string_view, object::ObjectStateReader& reader) {
    if (!HasPlates(t)) {
        return;
    }
    // Gives each chair a flag before the loop assigns by index; without it a shorter list would be
    // written past its end.
    t.plate_draw.resize(t.chairs.size());
    for (std::size_t i = 0; i < t.chairs.size(); ++i) {
        const nlohmann::json* sprite = reader.Find(kPlateSpriteLabel);
        if (i < t.plate_sprites.size() && t.plate_sprites[i] != nullptr) {
            object::ReadSprite(*t.plate_sprites[i], sprite, reader);
        }
        t.plate_draw[i] = reader.ReadByte(kPlateDrawLabel) != 0;
    }
}

// Plain rows reach a member through their getter. The two kCustom rows have a null getter and name
// a write and read pair instead, because their data is spread over parallel per-chair lists. The
// definition pointer has no row.
constexpr std::array<object::RecordField<Furniture>, 12> kTableFields = {{
    {"table.chairs", F::kCustom, nullptr, &WriteChairs, &ReadChairs},
    {"table.draw_waiter", F::kBool, [](Furniture& t) { return FieldRef(t.draw_waiter); }},
    {"table.waiter_serving", F::kInt, [](Furniture& t) { return FieldRef(t.waiter_serving); }},
    {"table.waiter_pos", F::kUnsigned, [](Furniture& t) { return FieldRef(t.waiter_pos); }},
    {"table.waiter", F::kInt, [](Furniture& t) { return FieldRef(t.waiter); }},
    {"table.waiter_ready", F::kBool, [](Furniture& t) { return FieldRef(t.waiter_ready); }},
    {"table.rotation", F::kUnsigned, [](Furniture& t) { return FieldRef(t.rotation); }},
    {"table.owner", F::kInt, [](Furniture& t) { return FieldRef(t.owner_building); }},
    {"table.serve_table", F::kBool, [](Furniture& t) { return FieldRef(t.serve_table); }},
    {"table.guests_removed", F::kUnsigned, [](Furniture& t) { return FieldRef(t.guests_removed); }},
    {"table.guests_added", F::kUnsigned, [](Furniture& t) { return FieldRef(t.guests_added); }},
    {"table.plates", F::kCustom, nullptr, &WritePlates, &ReadPlates},
}};

// The table of a class-5 object; the object manager makes only tables for it.
template <typename Object>
auto& TableOf(Object& object) {
    // Object is deduced as const or non-const, which picks the matching AsFurniture overload, so
    // the writer gets a read-only table and the reader a mutable one.
    auto* table = AsFurniture(&object);
    if (table == nullptr) {
        foundation::FatalInvariant("building.table-record", "a class-5 object that is not a table");
    }
    return *table;
}

void WriteEntry(const object::Base& object, object::ObjectStateWriter& writer) {
    const Furniture& table = TableOf(object);
    WriteTableState(table, writer);
    object::WriteStaticAndBase(table, writer);
}

// Takes the table's own state first and the static and base part second, the same order as
// WriteEntry. Change both together.
void ReadEntry(object::Base& object, object::ObjectStateReader& reader) {
    Furniture& table = TableOf(object);
    ReadTableState(table, reader);
    object::ReadStaticAndBase(table, reader);
}

// Whether the installed pack has the table type the factory would make.
bool MakesTable(const char* name) {
    const content::WorldParams* params = content::WorldParams::Get();
    return params != nullptr && params->FindTableDef(name) != nullptr;
}

}  // namespace

// Covers only the rows of kTableFields; WriteEntry adds the static and base part.
void WriteTableState(const Furniture& table, object::ObjectStateWriter& writer) {
    object::WriteFields<Furniture>(kTableFields, table, writer);
}

void ReadTableState(Furniture& table, object::ObjectStateReader& reader) {
    object::ReadFields<Furniture>(kTableFields, table, reader);
}

void InstallTableRecordRow() {
    object::SetObjectRecordRow(kTableClass, {&WriteEntry, &ReadEntry, nullptr, &MakesTable});
}

}  // namespace tdm::building
