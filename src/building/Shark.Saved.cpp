// The shark's record in a save document.
#include <array>
#include <cstdint>
#include <type_traits>

#include "building/Shark.h"
#include "building/SharkRecord.h"
#include "foundation/FatalInvariant.h"
#include "object/MoverRecord.h"
#include "object/ObjectRecordTable.h"
#include "object/RecordFields.h"

namespace tdm::building {

namespace {

using object::FieldRef;
using F = object::FieldForm;

constexpr std::uint8_t kSharkClass = 13;

// The four bounds go one element per write of the list label.
constexpr std::array<object::RecordField<Shark>, 10> kSharkFields = {{
    {"shark.alert_range", F::kInt, [](Shark& s) { return FieldRef(s.alert_range); }},
    {"shark.sniff_range", F::kInt, [](Shark& s) { return FieldRef(s.sniff_range); }},
    {"shark.swim_rect[]", F::kUnsigned, [](Shark& s) { return FieldRef(s.swim_rect[0]); }},
    {"shark.swim_rect[]", F::kUnsigned, [](Shark& s) { return FieldRef(s.swim_rect[1]); }},
    {"shark.swim_rect[]", F::kUnsigned, [](Shark& s) { return FieldRef(s.swim_rect[2]); }},
    {"shark.swim_rect[]", F::kUnsigned, [](Shark& s) { return FieldRef(s.swim_rect[3]); }},
    {"shark.action_state", F::kInt, [](Shark& s) { return FieldRef(s.action_state); }},
    {"shark.victim", F::kInt, [](Shark& s) { return FieldRef(s.victim); }},
    {"shark.guests_eaten", F::kInt, [](Shark& s) { return FieldRef(s.guests_eaten); }},
    {"shark.owner", F::kInt, [](Shark& s) { return FieldRef(s.owner_number); }},
}};

// The shark of a class-13 object; the object manager makes only sharks for it.
template <typename Object>
auto& SharkOf(Object& object) {
    using Target = std::conditional_t<std::is_const_v<Object>, const Shark, Shark>;
    // The target type keeps the constness of the argument, so one template serves both the writing
    // and the reading callback. A failed cast stops with a fatal invariant, so callers use the
    // reference without a check.
    auto* shark = dynamic_cast<Target*>(&object);
    if (shark == nullptr) {
        foundation::FatalInvariant("building.shark-record", "a class-13 object that is not a shark");
    }
    return *shark;
}

// Writes the shark's own fields first, then the moving and base part. ReadEntry takes them in the
// same order, so a change to one needs the same change in the other.
void WriteEntry(const object::Base& object, object::ObjectStateWriter& writer) {
    const Shark& shark = SharkOf(object);
    WriteSharkState(shark, writer);
    object::WriteMovingAndBase(shark, writer);
}

void ReadEntry(object::Base& object, object::ObjectStateReader& reader) {
    Shark& shark = SharkOf(object);
    ReadSharkState(shark, reader);
    object::ReadMovingAndBase(shark, reader);
}

}  // namespace

// Writing and reading share kSharkFields, so a field added to the table joins both directions. The
// four bounds share one label and are told apart by order alone: bounds 5, 6, 7, 8 go out as
// swim_rect[0] to swim_rect[3] and must come back in that sequence.
void WriteSharkState(const Shark& shark, object::ObjectStateWriter& writer) {
    object::WriteFields<Shark>(kSharkFields, shark, writer);
}

void ReadSharkState(Shark& shark, object::ObjectStateReader& reader) {
    object::ReadFields<Shark>(kSharkFields, shark, reader);
}

// The row supplies only the write and read callbacks; its third slot stays null. It has to be
// installed before a class-13 object is saved or loaded through the table.
void InstallSharkRecordRow() { object::SetObjectRecordRow(kSharkClass, {&WriteEntry, &ReadEntry, nullptr}); }

}  // namespace tdm::building
