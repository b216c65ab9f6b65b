// The performers' record in a save document: one form for the six classes,
// the optional members by a table of the classes.
#include <array>
#include <cstdint>

#include "building/EnsembleShow.h"
#include "building/Performer.h"
#include "building/PerformerRecord.h"
#include "foundation/FatalInvariant.h"
#include "object/MoverRecord.h"
#include "object/ObjectRecordTable.h"
#include "object/ObjectRecords.h"
#include "object/RecordFields.h"

namespace tdm::building {

namespace {

using object::FieldRef;
using F = object::FieldForm;

// Shared by the write and the read, which must use the same label for the sprite.
constexpr const char* kAttachedLabel = "performer.attached";

// What the class does with "attached": nothing, reads into the sprite it
// was made with, or makes the sprite by the saved name.
enum class Attached : std::uint8_t { kNone, kOwn, kMade };

// The members of one performer, whichever its class; the optional ones are
// null where the class has none.
struct PerformerMembers {
    object::Mover* mover = nullptr;
    std::int32_t* action_state = nullptr;
    std::int32_t* performer_type = nullptr;
    std::int32_t* owner = nullptr;
    bool* finished = nullptr;
    std::int32_t* contestant = nullptr;
    object::WorldPoint* action_point = nullptr;
    object::SpriteInstance** attached = nullptr;
};

// Confirms the real class with a dynamic_cast before taking member addresses, since the class id
// alone proves nothing about the object. The `requires` tests are settled at compile time, so a
// class without a member compiles and leaves that pointer null.
template <typename P>
PerformerMembers Bind(object::Base& object) {
    auto* p = dynamic_cast<P*>(&object);
    if (p == nullptr) {
        foundation::FatalInvariant("building.performer-record", "a performer class id on another object");
    }
    // These initialisers follow the declaration order of PerformerMembers. The type and the owner
    // are pointers of the same kind, so swapping those two fields in the struct would still
    // compile and bind each to the other's member.
    PerformerMembers m{p, &p->action_state, &p->performer_type, &p->owner_building, &p->finished};
    if constexpr (requires { p->contestant; }) {
        m.contestant = &p->contestant;
    }
    if constexpr (requires { p->action_point; }) {
        m.action_point = &p->action_point;
    }
    if constexpr (requires { p->attached; }) {
        m.attached = &p->attached;
    }
    return m;
}

// The flags, not the bound pointers, decide what goes into the record. A flag set for a member the
// class lacks is fatal in MembersOf, but a member whose flag is false is left out of the record
// without any complaint.
struct PerformerClass {
    std::uint8_t class_id;
    bool contestant;
    bool action_point;
    Attached attached;
    PerformerMembers (*bind)(object::Base& object);
};

constexpr std::array<PerformerClass, 6> kPerformerClasses = {{
    {kCabaretClass, false, false, Attached::kNone, &Bind<Cabaret>},
    {kSingerClass, false, true, Attached::kOwn, &Bind<Singer>},
    {kWeightLifterClass, false, true, Attached::kMade, &Bind<WeightLifter>},
    {kCatwalkClass, false, true, Attached::kNone, &Bind<Catwalk>},
    {kWetTShirtClass, true, true, Attached::kNone, &Bind<WetTShirt>},
    {kAerobicClass, false, true, Attached::kNone, &Bind<Aerobic>},
}};

constexpr std::array<object::RecordField<PerformerMembers>, 4> kCommonFields = {{
    {"performer.action_state", F::kInt, [](PerformerMembers& m) { return FieldRef(*m.action_state); }},
    {"performer.performer_type", F::kUnsigned, [](PerformerMembers& m) { return FieldRef(*m.performer_type); }},
    {"performer.owner", F::kInt, [](PerformerMembers& m) { return FieldRef(*m.owner); }},
    {"performer.finished", F::kBool, [](PerformerMembers& m) { return FieldRef(*m.finished); }},
}};

// The accessors here and in the action point table dereference without a null check, so they may
// be used only for a row whose flag is set and which has passed MembersOf.
constexpr std::array<object::RecordField<PerformerMembers>, 1> kContestantFields = {{
    {"performer.contestant", F::kInt, [](PerformerMembers& m) { return FieldRef(*m.contestant); }},
}};

constexpr std::array<object::RecordField<PerformerMembers>, 3> kActionPointFields = {{
    {"performer.action_point.x", F::kFloat, [](PerformerMembers& m) { return FieldRef(m.action_point->x); }},
    {"performer.action_point.y", F::kFloat, [](PerformerMembers& m) { return FieldRef(m.action_point->y); }},
    {"performer.action_point.z", F::kFloat, [](PerformerMembers& m) { return FieldRef(m.action_point->z); }},
}};

// Searches by the object's type byte. Reaching the end is fatal, so callers always get a valid row
// and need no check of their own.
const PerformerClass& ClassOf(const object::Base& object) {
    for (const PerformerClass& row : kPerformerClasses) {
        if (row.class_id == object.type) {
            return row;
        }
    }
    foundation::FatalInvariant("building.performer-record", "an object of no performer class");
}

// The class's row and members; a row naming a member its class lacks is a
// broken table.
PerformerMembers MembersOf(const PerformerClass& row, object::Base& object) {
    PerformerMembers m = row.bind(object);
    if ((row.contestant && m.contestant == nullptr) || (row.action_point && m.action_point == nullptr) ||
        (row.attached != Attached::kNone && m.attached == nullptr)) {
        foundation::FatalInvariant("building.performer-record", "a class row naming a member its class lacks");
    }
    return m;
}

// Handles kOwn and kMade only; the caller keeps kNone rows out, whose pointer may be null.
void ReadAttached(const PerformerClass& row, PerformerMembers& m, object::ObjectStateReader& reader) {
    if (row.attached == Attached::kOwn) {
        object::ReadAttachedSprite(kAttachedLabel, *m.attached, false, reader);
        return;
    }
    // The made sprite replaces the one the lifter had, which goes back to the
    // bank; a bare lifter's came from no bank.
    object::SpriteInstance* former = *m.attached;
    // The old pointer was copied first because this read may replace it. Releasing comes
    // afterwards, and only if the pointer changed, or the sprite still in use would go back to the
    // bank. ReleaseSprite clears the local copy, so the member keeps the new sprite.
    object::ReadAttachedSprite(kAttachedLabel, *m.attached, true, reader);
    if (former != nullptr && former != *m.attached && !m.mover->bare) {
        performer::ReleaseSprite(former);
    }
}

// Puts the performer's own fields before the mover and base fields; ReadEntry must keep the same
// order.
void WriteEntry(const object::Base& object, object::ObjectStateWriter& writer) {
    WritePerformerState(object, writer);
    // Writing only reads through the members.
    object::WriteMovingAndBase(*MembersOf(ClassOf(object), const_cast<object::Base&>(object)).mover, writer);
}

void ReadEntry(object::Base& object, object::ObjectStateReader& reader) {
    ReadPerformerState(object, reader);
    object::ReadMovingAndBase(*MembersOf(ClassOf(object), object).mover, reader);
}

}  // namespace

// The row selects the optional parts. A wet T-shirt performer (18) writes the four common fields,
// the contestant and three coordinates, but no sprite; a cabaret dancer (14) writes the common
// four alone.
void WritePerformerState(const object::Base& performer, object::ObjectStateWriter& writer) {
    const PerformerClass& row = ClassOf(performer);
    // Writing only reads through the members.
    PerformerMembers m = MembersOf(row, const_cast<object::Base&>(performer));
    object::WriteFields<PerformerMembers>(kCommonFields, m, writer);
    if (row.contestant) {
        object::WriteFields<PerformerMembers>(kContestantFields, m, writer);
    }
    if (row.action_point) {
        object::WriteFields<PerformerMembers>(kActionPointFields, m, writer);
    }
    if (row.attached != Attached::kNone) {
        object::WriteAttachedSprite(kAttachedLabel, *m.attached, writer);
    }
}

// Mirrors WritePerformerState part by part, so a field group added to one has to be added to the
// other at the same place.
void ReadPerformerState(object::Base& performer, object::ObjectStateReader& reader) {
    const PerformerClass& row = ClassOf(performer);
    PerformerMembers m = MembersOf(row, performer);
    object::ReadFields<PerformerMembers>(kCommonFields, m, reader);
    if (row.contestant) {
        object::ReadFields<PerformerMembers>(kContestantFields, m, reader);
    }
    if (row.action_point) {
        object::ReadFields<PerformerMembers>(kActionPointFields, m, reader);
    }
    if (row.attached != Attached::kNone) {
        ReadAttached(row, m, reader);
    }
}

// All the classes share one pair of functions; what differs between them is looked up by ClassOf
// at each call, so a new class needs a row in the table and no new entry function.
void InstallPerformerRecordRows() {
    for (const PerformerClass& row : kPerformerClasses) {
        object::SetObjectRecordRow(row.class_id, {&WriteEntry, &ReadEntry, nullptr});
    }
}

}  // namespace tdm::building
