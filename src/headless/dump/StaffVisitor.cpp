/*
 * Writes the records of a staff object: its name, the fields of its kind, the fields shared by
 * staff, then the moving and base blocks. The hash reads each line's kind and value in the order
 * they were appended, but not the field's name, so swapping two lines here can change the world
 * hash even though no value has changed.
 */
#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"
#include "staff/Staff.h"
#include "staff/StaffKinds.h"

namespace tdm::headless::dump {
namespace {

// The fields one staff kind writes before the staff block.
void VisitKindFields(WorldFieldCollector& c, const object::Base& object) {
    // Type number and class must agree: an object of type 7 that isn't a Lifeguard writes nothing
    // here, and VisitStaffObject carries on with the shared fields.
    switch (object.type) {
        case 7:
            if (const auto* lifeguard = dynamic_cast<const staff::Lifeguard*>(&object)) {
                c.I32("lifeguard.action_state", lifeguard->action_state);
                c.I32("lifeguard.influence_area", lifeguard->influence_area);
            }
            return;
        case 9:
            if (const auto* rep = dynamic_cast<const staff::Rep*>(&object)) {
                c.I32("rep.action_state", rep->action_state);
            }
            return;
        case 10:
            if (const auto* builder = dynamic_cast<const staff::Builder*>(&object)) {
                c.I32("builder.action_state", builder->action_state);
                c.I32("builder.job_type", builder->job_type);
            }
            return;
        case 11:
            if (const auto* cleaner = dynamic_cast<const staff::Cleaner*>(&object)) {
                c.I32("cleaner.action_state", cleaner->action_state);
            }
            return;
        case 12:
            if (const auto* guard = dynamic_cast<const staff::SecurityGuard*>(&object)) {
                c.I32("security.action_state", guard->action_state);
            }
            return;
        default:
            return;  // service staff, mechanics and snooty staff have none
    }
}

}  // namespace

void VisitStaffObject(WorldFieldCollector& c, const object::Base& object) {
    c.RecordFixedText("object.name", object.name, sizeof object.name);
    const auto* member = dynamic_cast<const staff::Staff*>(&object);
    // An object that isn't staff keeps just its name and base block; the moving block is skipped
    // as well.
    if (member == nullptr) {
        VisitBaseBlock(c, object);
        return;
    }
    VisitKindFields(c, object);
    c.I32("staff.home", member->home);
    c.I32("staff.wage", member->wage);
    c.F32("staff.happiness", member->happiness);
    c.F32("staff.salary_expectation", member->salary_expectation);
    c.I32("staff.start_time", member->start_time);
    c.I32("staff.end_time", member->end_time);
    c.I32("staff.hired_on", member->hired_on);
    // The kind given here is part of the hashed line, so another kind would alter the hash even
    // for the same byte.
    c.Byte("staff.sacked", FieldKind::kFlag, member->sacked);
    c.Byte("staff.ended_shift", FieldKind::kFlag, member->ended_shift);
    VisitMovingBlock(c, object);
    VisitBaseBlock(c, object);
}

}  // namespace tdm::headless::dump
