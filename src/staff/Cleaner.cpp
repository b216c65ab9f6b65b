// The cleaner's own rules inside the staff frame: its reports (no toilets
// on the island, a busy toilet, an order it could not take, unhappiness),
// what it does when its home or the object it is cleaning goes away or the
// player directs it elsewhere, and what it gives up when sacked.
#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "context/GameContext.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "staff/Staff.h"
#include "staff/StaffKindFrame_internal.h"
#include "staff/StaffKinds.h"
#include "world/managers/CleaningManager.h"

namespace tdm::staff {

namespace {

using detail::cleaner_frame;

constexpr std::uint32_t kToiletsBusy = 0x2;
constexpr std::uint32_t kNoToilets = 0x4;
constexpr std::int32_t kCleanerCategory = 12;
constexpr const char* kCleanerIcon = "CleanerIcon";

constexpr std::int32_t kLetGo = 44;
constexpr std::int32_t kStop = 21;
constexpr std::int32_t kObjectGone = 57;
constexpr std::int32_t kToiletGone = 107;

// HoldsCleaningJob tests 109 to 115 as one range, so a state numbered inside it counts as holding
// a job.
constexpr std::uint32_t kChoosingTask = 104;
constexpr std::uint32_t kGoingToLitter = 109;
constexpr std::uint32_t kCleaningLitter = 110;
constexpr std::uint32_t kGoingToToilet = 111;
constexpr std::uint32_t kGoingToBin = 112;
constexpr std::uint32_t kEmptyingBin = 113;
constexpr std::uint32_t kGoingToToiletToo = 114;
constexpr std::uint32_t kCleaningToilet = 115;
constexpr std::uint32_t kDirectedState = 131;

// Whether any building on the island is a toilet.
bool IslandHasToilet() {
    // Without an object manager the answer is the same as for an island without toilets.
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return false;
    }
    for (object::Base* object : objects->GetObjectsOfType(object::kBuildingClass)) {
        const building::Building* building = building::AsBuilding(object);
        if (building != nullptr && building->definition != nullptr &&
            building->definition->behavior == building::behaviours::kToilet) {
            return true;
        }
    }
    return false;
}

// The states in which the cleaner holds a cleaning job to give back.
bool HoldsCleaningJob(const Cleaner& cleaner) {
    // Both ends of the range count: 110 holds a job and 104 does not. State 131 holds one only
    // while cant_do_job is 0, that is, when the order could be taken.
    return (cleaner.state >= kGoingToLitter && cleaner.state <= kCleaningToilet) ||
           (cleaner.state == kDirectedState && cleaner.cant_do_job == 0);
}

}  // namespace

// The bits in feedback_status mark checks already made, so each of the two toilet checks runs once
// until its bit is cleared again. While required_feedback is set, nothing is checked or marked.
void Cleaner::UpdateFeedback() {
    cleaner_frame.update_feedback.Bump();
    if (required_feedback != 0) {
        return;
    }
    if ((feedback_status & kNoToilets) == 0) {
        // Marked before the test, so the building scan is not repeated on later calls even when a
        // toilet was found.
        feedback_status |= kNoToilets;
        // The message word is looked up by class, not for this one cleaner, and comes first so
        // that a bit already set there spares the scan.
        if ((detail::StaffMessageWord(kCleanerClass) & kNoToilets) == 0 && !IslandHasToilet()) {
            ReportProfessionFeedback(kNoToilets, kCleanerClass, kCleanerCategory, kCleanerIcon);
        }
    }
    if ((feedback_status & kToiletsBusy) == 0) {
        feedback_status |= kToiletsBusy;
        // If busy_toilet is still 0 when the bit gets set, a toilet found busy later waits for its
        // report until the bit is cleared.
        if (busy_toilet != 0) {
            ReportFeedback(kToiletsBusy, kCleanerCategory);
            detail::StopIcon(kCleanerIcon);
            busy_toilet = 0;
        }
    }
    ReportCantDoJob(kCleanerCategory, kCleanerIcon, true);
    ReportUnhappiness();
}

// Reacts to the message first and then passes every message on to ReceiveKindFrame, which may
// therefore already see the new state. Without a cleaning manager only the job calls are skipped;
// the state changes and posted messages still happen.
bool Cleaner::ReceiveMessage(const object::Message& message) {
    cleaner_frame.receive_message.Bump();
    world::CleaningManager* cleaning = detail::WorldCleaning();
    switch (message.type) {
        case staff_codes::kNewDay:
            toilets_today = 0;
            bins_today = 0;
            litter_today = 0;
            break;
        case kLetGo:
            if (message.sender == home) {
                // The job is given back while state and destination_object still describe it,
                // before the cleaner leaves. DidNotClean is used where the cleaner drops out,
                // CancelJob where the object itself lets go.
                if (HoldsCleaningJob(*this) && cleaning != nullptr) {
                    cleaning->DidNotClean(destination_object);
                }
                detail::Leave(*this);
            } else if (message.sender == destination_object) {
                // What happens when the object lets go depends on how far the cleaner has got. On
                // the way, the job is cancelled and a new task chosen at once.
                switch (state) {
                    case kGoingToLitter:
                    case kGoingToToilet:
                    case kGoingToBin:
                    case kDirectedState:
                        if (cleaning != nullptr) {
                            cleaning->CancelJob(destination_object);
                        }
                        detail::PostToSelf(*this, kStop);
                        SetState(kChoosingTask);
                        OnEnterState(kChoosingTask);
                        break;
                    case kCleaningLitter:
                    case kEmptyingBin:
                    case kCleaningToilet:
                        // Work already begun is not broken off here: the cleaner only posts itself
                        // a message carrying the current state, such as 110 for litter.
                        detail::PostToSelf(*this, kObjectGone, 0, static_cast<std::int32_t>(state));
                        break;
                    case kGoingToToiletToo:
                        if (cleaning != nullptr) {
                            cleaning->CancelJob(destination_object);
                        }
                        // The job is cancelled as on the other ways, but the state stays 114 here
                        // and the posted message is left to deal with it.
                        detail::PostToSelf(*this, kToiletGone);
                        break;
                    default:
                        break;
                }
            }
            break;
        case staff_codes::kDirected:
            // Only a cleaner on its way in one of these three states gives its job back. The
            // change to 104 is posted after the stop message, not made directly as in the case
            // above.
            if (state == kGoingToLitter || state == kGoingToToilet || state == kGoingToBin) {
                if (cleaning != nullptr) {
                    cleaning->DidNotClean(destination_object);
                }
                detail::PostToSelf(*this, kStop);
                detail::PostToSelf(*this, object::kChangeState, static_cast<std::int32_t>(kChoosingTask));
            }
            break;
        default:
            break;
    }
    return ReceiveKindFrame(message);
}

void Cleaner::Sack() {
    cleaner_frame.sack.Bump();
    // The base class goes first, so the job test below sees the state as Staff::Sack leaves it.
    Staff::Sack();
    if (HoldsCleaningJob(*this)) {
        if (world::CleaningManager* cleaning = detail::WorldCleaning(); cleaning != nullptr) {
            cleaning->DidNotClean(destination_object);
        }
    }
    detail::Leave(*this);
}

}  // namespace tdm::staff
