// The "staff" record every staff member carries, its happiness members and
// the service record; the record rows of the eight staff classes.
#include <array>
#include <cstdint>

#include "foundation/FatalInvariant.h"
#include "object/MoverRecord.h"
#include "object/ObjectRecordTable.h"
#include "object/ObjectStateReader.h"
#include "object/ObjectStateWriter.h"
#include "object/RecordFields.h"
#include "object/SavedObjectFields.h"
#include "save/JsonFloatCodec.h"
#include "staff/Staff.h"
#include "staff/StaffKinds.h"
#include "staff/StaffRecords.h"

namespace tdm::staff {

namespace {

using object::FieldRef;
using F = object::FieldForm;

constexpr const char* kThoughtLabel = "staff.thoughts[]";

// Writes all three slots, newest first, each with its full 256 units. feedback_messages plays no
// part, so a member without thoughts writes as many entries as one with three.
void WriteThoughts(const Staff& staff, std::string_view label, object::ObjectStateWriter& writer) {
    for (const Thought& thought : staff.thoughts) {
        writer.WriteWideTextN(label, thought.data(), thought.size());
    }
}

// Fills the slots in the order WriteThoughts wrote them. The label is the same for each, so
// position alone tells which slot an entry belongs to.
void ReadThoughts(Staff& staff, std::string_view label, object::ObjectStateReader& reader) {
    for (Thought& thought : staff.thoughts) {
        reader.ReadWideText(label, thought.data(), thought.size());
    }
}

// One table drives WriteFields and ReadFields, so each row serves saving and loading alike. A
// plain row pairs its label and form with an accessor, and the form has to suit the member's type.
// The thoughts row has no accessor and hands over to its two functions. target_happiness,
// happiness_rate and happiness_changing have no row; WriteStaffHappiness carries them.
constexpr std::array<object::RecordField<Staff>, 27> kStaffFields = {{
    {"staff.home", F::kInt, [](Staff& s) { return FieldRef(s.home); }},
    {"staff.wage", F::kInt, [](Staff& s) { return FieldRef(s.wage); }},
    {"staff.walk_point", F::kInt, [](Staff& s) { return FieldRef(s.walk_point); }},
    {"staff.happiness", F::kFloat, [](Staff& s) { return FieldRef(s.happiness); }},
    {"staff.salary_expectation", F::kFloat, [](Staff& s) { return FieldRef(s.salary_expectation); }},
    {"staff.start_time", F::kInt, [](Staff& s) { return FieldRef(s.start_time); }},
    {"staff.end_time", F::kInt, [](Staff& s) { return FieldRef(s.end_time); }},
    {"staff.hours_in_row", F::kUnsigned, [](Staff& s) { return FieldRef(s.hours_in_row); }},
    {"staff.overwork_reduction", F::kUnsigned, [](Staff& s) { return FieldRef(s.overwork_reduction); }},
    {"staff.idle_time_per_hour", F::kInt, [](Staff& s) { return FieldRef(s.idle_time_per_hour); }},
    {"staff.hired_on", F::kInt, [](Staff& s) { return FieldRef(s.hired_on); }},
    {"staff.directed", F::kBool, [](Staff& s) { return FieldRef(s.directed); }},
    {"staff.goto_object", F::kInt, [](Staff& s) { return FieldRef(s.goto_object); }},
    {"staff.last_action", F::kInt, [](Staff& s) { return FieldRef(s.last_action); }},
    {"staff.direct_pos.x", F::kFloat, [](Staff& s) { return FieldRef(s.direct_pos.x); }},
    {"staff.direct_pos.y", F::kFloat, [](Staff& s) { return FieldRef(s.direct_pos.y); }},
    {"staff.found_directing", F::kBool, [](Staff& s) { return FieldRef(s.found_directing); }},
    {"staff.feedback_messages", F::kInt, [](Staff& s) { return FieldRef(s.feedback_messages); }},
    {"staff.cant_do_job", F::kBool, [](Staff& s) { return FieldRef(s.cant_do_job); }},
    {"staff.wander_pos.x", F::kFloat, [](Staff& s) { return FieldRef(s.wander_pos.x); }},
    {"staff.wander_pos.y", F::kFloat, [](Staff& s) { return FieldRef(s.wander_pos.y); }},
    {"staff.wander_pos.z", F::kFloat, [](Staff& s) { return FieldRef(s.wander_pos.z); }},
    {"staff.debug_info", F::kInt, [](Staff& s) { return FieldRef(s.debug_info); }},
    {kThoughtLabel, F::kCustom, nullptr, &WriteThoughts, &ReadThoughts},
    {"staff.sacked", F::kBool, [](Staff& s) { return FieldRef(s.sacked); }},
    {"staff.ended_shift", F::kBool, [](Staff& s) { return FieldRef(s.ended_shift); }},
    {"staff.gone_past_shift", F::kBool, [](Staff& s) { return FieldRef(s.gone_past_shift); }},
}};

// Finds action_state by the object's real type, since ServiceStaff and SnootyStaff each hold their
// own. Returning a reference lets WriteServiceState and ReadServiceState share the lookup.
std::int32_t& ServiceActionState(Staff& staff) {
    if (auto* service = dynamic_cast<ServiceStaff*>(&staff); service != nullptr) {
        return service->action_state;
    }
    if (auto* snooty = dynamic_cast<SnootyStaff*>(&staff); snooty != nullptr) {
        return snooty->action_state;
    }
    foundation::FatalInvariant("staff.service-record", "a service record of another kind");
}

Staff& StaffOf(object::Base& object) {
    Staff* staff = AsStaff(&object);
    if (staff == nullptr) {
        foundation::FatalInvariant("staff.record", "a staff class id on another object");
    }
    return *staff;
}

// Goes from the kind's own state down to the base, an order ReadEntry repeats. The happiness
// members stand apart as named JSON values in the "staff" child record.
void WriteEntry(const object::Base& object, object::ObjectStateWriter& writer) {
    // Writing only reads through the members.
    const Staff& staff = StaffOf(const_cast<object::Base&>(object));
    WriteKindState(staff, writer);
    WriteStaffState(staff, writer);
    object::WriteMovingAndBase(staff, writer);
    WriteStaffHappiness(staff, writer.Child("staff"));
}

// Mirrors the first three steps of WriteEntry and must change with them. The happiness members are
// not touched here; ApplyStaffHappiness sets them from the JSON record.
void ReadEntry(object::Base& object, object::ObjectStateReader& reader) {
    Staff& staff = StaffOf(object);
    ReadKindState(staff, reader);
    ReadStaffState(staff, reader);
    object::ReadMovingAndBase(staff, reader);
}

// InstallStaffRecordRows walks this list, so a further staff class needs its id here, and a larger
// array size, to get these record functions.
constexpr std::array<std::uint8_t, 8> kStaffClasses = {kServiceStaffClass, kLifeguardClass,    kMechanicClass,
                                                       kRepClass,          kBuilderClass,      kCleanerClass,
                                                       kSecurityGuardClass, kSnootyStaffClass};

}  // namespace

void WriteStaffState(const Staff& staff, object::ObjectStateWriter& writer) {
    object::WriteFields<Staff>(kStaffFields, staff, writer);
}

void ReadStaffState(Staff& staff, object::ObjectStateReader& reader) {
    object::ReadFields<Staff>(kStaffFields, staff, reader);
}

void WriteStaffHappiness(const Staff& staff, nlohmann::ordered_json& record) {
    record["target_happiness"] = save::FloatToJsonValue(staff.target_happiness);
    record["happiness_rate"] = save::FloatToJsonValue(staff.happiness_rate);
    // Stored as a JSON boolean because ApplyStaffHappiness asks for a bool, and the library throws
    // on a number there.
    record["happiness_changing"] = staff.happiness_changing != 0;
}

// Each key is optional: an absent one leaves its member as it was, and a record that is not a JSON
// object has no keys to find, so it changes nothing and succeeds. A JSON exception gives false
// with its text in error. Members are set in turn, so those before the failing value already hold
// their new values.
bool ApplyStaffHappiness(Staff& staff, const nlohmann::json& record, std::string& error) {
    try {
        if (const auto it = record.find("target_happiness"); it != record.end()) {
            staff.target_happiness = object::LateJsonFloat(*it);
        }
        if (const auto it = record.find("happiness_rate"); it != record.end()) {
            staff.happiness_rate = object::LateJsonFloat(*it);
        }
        if (const auto it = record.find("happiness_changing"); it != record.end()) {
            staff.happiness_changing = it->get<bool>() ? 1 : 0;
        }
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

void WriteServiceState(const Staff& staff, object::ObjectStateWriter& writer) {
    // The cast only satisfies the lookup's non-const parameter; the value is read, not changed.
    writer.WriteInt("service.action_state", ServiceActionState(const_cast<Staff&>(staff)));
}

void ReadServiceState(Staff& staff, object::ObjectStateReader& reader) {
    ServiceActionState(staff) = reader.ReadIntOrState("service.action_state");
}

void InstallStaffRecordRows() {
    // All eight ids get the same two functions; differences between kinds are left to
    // WriteKindState and ReadKindState.
    for (const std::uint8_t class_id : kStaffClasses) {
        object::SetObjectRecordRow(class_id, {&WriteEntry, &ReadEntry, nullptr});
    }
}

}  // namespace tdm::staff
