// The records of a staff member's save entry (kind "staff").
//
// Every staff entry carries, in written order: the kind record of its class
// ("service" for service staff and waiters, "lifeguard", "mechanic", "rep",
// "builder", "cleaner", "security"), the "staff" record, "moving", "base"
// and "sprite", and last the three happiness members added to "staff"
// directly (target_happiness, happiness_rate, happiness_changing). Reading
// takes the kind record, "staff", "moving" and "base" in that order, every
// step running even after an earlier error; the first error decides.
//
// "staff" members: home, wage, walk_point, happiness, salary_expectation,
// start_time, end_time, hours_in_row, overwork_reduction,
// idle_time_per_hour, hired_on, directed, goto_object, last_action,
// direct_pos {x, y}, found_directing, feedback_messages, cant_do_job,
// wander_pos {x, y, z}, debug_info, thoughts (three texts, each shorter than
// 256 UTF-16 units), sacked, ended_shift, gone_past_shift. The kind records
// begin with their class-wide counters (builder: class_count, then whistling
// after the tile); the mechanic's vandalism, breakdown and watering are bits
// 1, 0 and 2 of its job word, whose other bits reading leaves alone; a
// lifeguard's beach_area also picks its area record through the load
// callbacks (none when out of range). The happiness members and the guests'
// late members are not read with the entry: the load applies them once all
// objects exist (ApplyStaffHappiness), and an absent one keeps the value the
// member was created with.
//
// Messages and value forms are those of the entry writer and reader. Main
// thread only.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace tdm::object {
class ObjectStateWriter;
class ObjectStateReader;
}  // namespace tdm::object

namespace tdm::staff {

struct Staff;
struct ServiceStaff;
struct SnootyStaff;
struct Builder;
struct Cleaner;
struct Lifeguard;
struct Mechanic;
struct Rep;
struct SecurityGuard;

void WriteStaffState(const Staff& staff, object::ObjectStateWriter& writer);
void ReadStaffState(Staff& staff, object::ObjectStateReader& reader);
// Sets target_happiness, happiness_rate and happiness_changing of `record`
// (the entry's "staff" object), replacing members that exist.
void WriteStaffHappiness(const Staff& staff, nlohmann::ordered_json& record);
// The happiness members of a loaded "staff" object that are present, each
// converted by the JSON library; a value of another type gives that
// library's error text and false (members before it are applied).
bool ApplyStaffHappiness(Staff& staff, const nlohmann::json& record, std::string& error);

// "service.action_state" of service staff (class 6) and waiters (19): the
// staff member must be one of the two.
void WriteServiceState(const Staff& staff, object::ObjectStateWriter& writer);
void ReadServiceState(Staff& staff, object::ObjectStateReader& reader);

void WriteBuilderState(const Builder& builder, object::ObjectStateWriter& writer);
void ReadBuilderState(Builder& builder, object::ObjectStateReader& reader);
void WriteCleanerState(const Cleaner& cleaner, object::ObjectStateWriter& writer);
void ReadCleanerState(Cleaner& cleaner, object::ObjectStateReader& reader);
void WriteLifeguardState(const Lifeguard& lifeguard, object::ObjectStateWriter& writer);
void ReadLifeguardState(Lifeguard& lifeguard, object::ObjectStateReader& reader);
void WriteMechanicState(const Mechanic& mechanic, object::ObjectStateWriter& writer);
void ReadMechanicState(Mechanic& mechanic, object::ObjectStateReader& reader);
void WriteRepState(const Rep& rep, object::ObjectStateWriter& writer);
void ReadRepState(Rep& rep, object::ObjectStateReader& reader);
void WriteSecurityState(const SecurityGuard& guard, object::ObjectStateWriter& writer);
void ReadSecurityState(SecurityGuard& guard, object::ObjectStateReader& reader);

// The kind record of a staff member of any class (nothing for a class
// without one).
void WriteKindState(const Staff& staff, object::ObjectStateWriter& writer);
void ReadKindState(Staff& staff, object::ObjectStateReader& reader);

// Fills the record rows of classes 6-12 and 19.
void InstallStaffRecordRows();

}  // namespace tdm::staff
