// The mechanic's own rules inside the staff frame: its reports (too many
// urgent repairs, an order it could not take, unhappiness), its day's
// counts, what happens to its repair job when the repaired object or its
// home goes away or the player directs it elsewhere, and the job it hands
// back when sacked.
#include "object/Message.h"
#include "object/Prop.h"
#include "object/SpriteInstance.h"
#include "staff/Staff.h"
#include "staff/StaffKindFrame_internal.h"
#include "staff/StaffKinds.h"
#include "world/managers/RepairManager.h"

namespace tdm::staff {

namespace {

using detail::mechanic_frame;

constexpr std::uint32_t kTooBusy = 0x2;
constexpr std::int32_t kMechanicCategory = 9;
constexpr const char* kMechanicIcon = "MechanicIcon";

constexpr std::int32_t kLetGo = 44;
constexpr std::int32_t kStop = 21;
constexpr std::int32_t kRepairedObjectGone = 107;
constexpr std::int32_t kFacingWhenStopped = 4;

constexpr std::uint32_t kRepairing = 88;
constexpr std::uint32_t kChoosingJob = 91;
constexpr std::uint32_t kGoingToRepair = 93;
constexpr std::uint32_t kDirectedState = 131;

// The highest repair job type a mechanic can hand back.
constexpr std::uint32_t kLastReturnableJob = world::repair_type::kWatering;

// Answers -1 when there is no repair manager, so callers have to rule that value out before using
// the type.
std::int32_t JobTypeOf(std::int32_t object) {
    world::RepairManager* repairs = detail::WorldRepair();
    return repairs != nullptr ? repairs->GetJobType(object) : -1;
}

// The repair job is given up and the mechanic chooses another.
void ReleaseRepairJob(Mechanic& mechanic) {
    // The job is released while destination_object still names it. The state is then changed
    // directly, not by a posted message, so the new state already holds when ReceiveMessage goes
    // on to the common frame.
    if (world::RepairManager* repairs = detail::WorldRepair(); repairs != nullptr) {
        repairs->ReleaseJob(mechanic.destination_object);
    }
    mechanic.SetState(kChoosingJob);
    mechanic.OnEnterState(kChoosingJob);
}

}  // namespace

// A non-zero required_feedback holds back every report, but it is tested only on entry: the later
// reports still run when the busy check sets it on the way.
void Mechanic::UpdateFeedback() {
    mechanic_frame.update_feedback.Bump();
    if (required_feedback != 0) {
        return;
    }
    if ((feedback_status & kTooBusy) == 0) {
        // Marked before the jobs are counted, so the check is made once even if it finds nothing
        // urgent, and not again until the bit is cleared.
        feedback_status |= kTooBusy;
        world::RepairManager* repairs = detail::WorldRepair();
        if (repairs != nullptr && repairs->CountUrgentJobs() != 0) {
            // When the bit is already in the mechanics' shared word, this one only shows the
            // thought; otherwise it makes the report for the whole profession.
            if ((detail::StaffMessageWord(kMechanicClass) & kTooBusy) != 0) {
                required_feedback |= kTooBusy;
                PushThought(kTooBusy);
            } else {
                ReportProfessionFeedback(kTooBusy, kMechanicClass, kMechanicCategory, kMechanicIcon);
            }
        }
    }
    ReportCantDoJob(kMechanicCategory, kMechanicIcon, true);
    ReportUnhappiness();
}

// No case returns early: the common frame sees each message after the mechanic's own handling, and
// its answer is the result.
bool Mechanic::ReceiveMessage(const object::Message& message) {
    mechanic_frame.receive_message.Bump();
    switch (message.type) {
        case staff_codes::kNewDay:
            inspections_today = 0;
            repairs_today = 0;
            vandals_today = 0;
            watered_today = 0;
            break;
        case kLetGo:
            // Home is compared first, so if the same object is both home and repair target, the
            // mechanic leaves and does not look for another job.
            if (message.sender == home) {
                AbandonJob(found_repair != 0);
            } else if (message.sender == destination_object) {
                if (state == kRepairing) {
                    const std::int32_t job = JobTypeOf(destination_object);
                    // Scenery and watering jobs end with their object.
                    if (job == world::repair_type::kScenery || job == world::repair_type::kWatering) {
                        ReleaseRepairJob(*this);
                    } else if (object::Prop* prop = object::AsProp(detail::FindObject(destination_object));
                               prop != nullptr && prop->IsRepairAssigned()) {
                        detail::PostToSelf(*this, kRepairedObjectGone);
                    }
                } else if (state == kChoosingJob || state == kGoingToRepair ||
                           (state == kDirectedState && found_repair != 0)) {
                    ReleaseRepairJob(*this);
                }
            }
            break;
        case staff_codes::kDirected:
            // Only a mechanic on its way to a repair gives the job up here; in other states the
            // order goes straight to the common frame.
            if (state == kGoingToRepair) {
                const std::int32_t job = JobTypeOf(destination_object);
                // The unsigned cast rejects "no job" in the same comparison: -1 becomes
                // 4294967295, far above the last returnable type.
                if (static_cast<std::uint32_t>(job) <= kLastReturnableJob) {
                    if (world::RepairManager* repairs = detail::WorldRepair(); repairs != nullptr) {
                        repairs->ReturnJob(destination_object, job);
                    }
                }
                detail::PostToSelf(*this, kStop);
                if (sprite != nullptr) {
                    sprite->SetDirectionClamped(kFacingWhenStopped);
                }
                detail::PostToSelf(*this, object::kChangeState, static_cast<std::int32_t>(kChoosingJob));
            }
            break;
        default:
            break;
    }
    return ReceiveKindFrame(message);
}

// AbandonJob runs after the base class and so judges by the state and target that Staff::Sack
// leaves behind.
void Mechanic::Sack() {
    mechanic_frame.sack.Bump();
    Staff::Sack();
    AbandonJob(found_repair != 0);
}

// Hands the job back if one is held, then leaves in either case. While repairing or walking to a
// repair the mechanic holds a job whatever the argument says; while choosing, holds_repair
// decides; when directed, cant_do_job must also be 0. A mechanic choosing with nothing found just
// leaves.
void Mechanic::AbandonJob(bool holds_repair) {
    detail::StaffActionsCounter().Bump();
    const bool hand_back = state == kRepairing || state == kGoingToRepair ||
                           (state == kChoosingJob && holds_repair) ||
                           (state == kDirectedState && holds_repair && cant_do_job == 0);
    if (hand_back) {
        const std::int32_t job = JobTypeOf(destination_object);
        // Both ends are tested because JobTypeOf can answer -1.
        if (job >= 0 && job <= static_cast<std::int32_t>(kLastReturnableJob)) {
            if (world::RepairManager* repairs = detail::WorldRepair(); repairs != nullptr) {
                repairs->ReturnJob(destination_object, job);
            }
        }
    }
    detail::Leave(*this);
}

}  // namespace tdm::staff
