// The prop's record in a save document.
#include <array>

#include "object/ObjectRecords.h"
#include "object/Prop.h"
#include "object/PropRecord.h"
#include "object/RecordFields.h"

namespace tdm::object {

namespace {

using F = FieldForm;

// The row order is the order of the record in both directions, and the labels are its keys, so
// changing either changes the save format. The array size must match the rows: a spare row would
// have a null accessor, which WriteFields and ReadFields call without a check.
constexpr std::array<RecordField<Prop>, 8> kStaticFields = {{
    {"static.grid_w", F::kByte, [](Prop& p) { return FieldRef(p.grid_w); }},
    {"static.grid_h", F::kByte, [](Prop& p) { return FieldRef(p.grid_h); }},
    {"static.cleaner_claimed", F::kBool, [](Prop& p) { return FieldRef(p.cleaner_claimed); }},
    {"static.mechanic_claimed", F::kBool, [](Prop& p) { return FieldRef(p.mechanic_claimed); }},
    {"static.called_cleaning", F::kBool, [](Prop& p) { return FieldRef(p.called_cleaning); }},
    {"static.called_repairing", F::kBool, [](Prop& p) { return FieldRef(p.called_repairing); }},
    {"static.urgent_cleaning", F::kBool, [](Prop& p) { return FieldRef(p.urgent_cleaning); }},
    {"static.urgent_repairing", F::kBool, [](Prop& p) { return FieldRef(p.urgent_repairing); }},
}};

}  // namespace

// The template argument is spelled out because it cannot be deduced through the conversion from
// array to span.
void WriteStaticState(const Prop& prop, ObjectStateWriter& writer) { WriteFields<Prop>(kStaticFields, prop, writer); }

void ReadStaticState(Prop& prop, ObjectStateReader& reader) { ReadFields<Prop>(kStaticFields, prop, reader); }

void WriteStaticAndBase(const Prop& prop, ObjectStateWriter& writer) {
    WriteStaticState(prop, writer);
    WriteBase(prop, writer);
}

// Reads in the order WriteStaticAndBase writes, static before base; change both together.
void ReadStaticAndBase(Prop& prop, ObjectStateReader& reader) {
    ReadStaticState(prop, reader);
    ReadBase(prop, reader);
}

}  // namespace tdm::object
