// The lifeguard's own rules inside the staff frame: its reports (a guest
// drowned, many swimmers in trouble, the reasons an order was declined,
// unhappiness), its day's counts, the player's order while patrolling, and
// giving up a rescue when its tower goes away or it is sacked.
#include "guest/Guest.h"
#include "object/Message.h"
#include "staff/Staff.h"
#include "staff/StaffKindFrame_internal.h"
#include "staff/StaffKinds.h"

namespace tdm::staff {

namespace {

using detail::lifeguard_frame;

constexpr std::uint32_t kGuestsDrowned = 0x2;
constexpr std::uint32_t kSwimmersInTrouble = 0x4;
// The decline reasons of an order, reported in this order.
constexpr std::uint32_t kDeclineReasons[] = {0x8, 0x10, 0x20};
constexpr std::int32_t kLifeguardCategory = 8;
constexpr const char* kLifeguardIcon = "LifeguardIcon";
// Above these many call-outs in a day the lifeguards say they cannot cope.
constexpr std::int32_t kCallOutsBeforeReport = 8;

constexpr std::int32_t kLetGo = 44;
constexpr std::int32_t kStop = 21;
constexpr std::uint32_t kPatrolling = 78;
constexpr std::uint32_t kGoingToTower = 81;
// The guest's rescue state once the lifeguard has turned back.
constexpr std::int32_t kRescueAbandoned = 2;

}  // namespace

void Lifeguard::UpdateFeedback() {
    lifeguard_frame.update_feedback.Bump();
    if (required_feedback != 0) {
        return;
    }
    if (guest_drowned != 0 && (feedback_status & kGuestsDrowned) == 0) {
        feedback_status |= kGuestsDrowned;
        ReportProfessionFeedback(kGuestsDrowned, kLifeguardClass, kLifeguardCategory, kLifeguardIcon);
        guest_drowned = 0;
    }
    if ((feedback_status & kSwimmersInTrouble) == 0) {
        feedback_status |= kSwimmersInTrouble;
        if ((detail::StaffMessageWord(kLifeguardClass) & kSwimmersInTrouble) == 0 &&
            times_called_out > kCallOutsBeforeReport) {
            ReportProfessionFeedback(kSwimmersInTrouble, kLifeguardClass, kLifeguardCategory, kLifeguardIcon);
        }
    }
    for (const std::uint32_t bit : kDeclineReasons) {
        if ((feedback_status & bit) != 0) {
            continue;
        }
        feedback_status |= bit;
        if (cant_do_job != 0) {
            ReportFeedback(bit, kLifeguardCategory);
            detail::StopIcon(kLifeguardIcon);
        }
    }
    ReportUnhappiness();
}

bool Lifeguard::ReceiveMessage(const object::Message& message) {
    lifeguard_frame.receive_message.Bump();
    if (message.type == staff_codes::kNewDay) {
        saves = 0;
        drowned = 0;
    } else if (message.type == kLetGo && message.sender == home) {
        AbandonRescue();
    } else if (message.type == staff_codes::kDirected && (state == kPatrolling || state == kGoingToTower)) {
        detail::PostToSelf(*this, kStop);
        detail::PostToSelf(*this, object::kChangeState, static_cast<std::int32_t>(kPatrolling));
    }
    return ReceiveKindFrame(message);
}

void Lifeguard::Sack() {
    lifeguard_frame.sack.Bump();
    Staff::Sack();
    AbandonRescue();
}

void Lifeguard::AbandonRescue() {
    detail::StaffActionsCounter().Bump();
    if (saving == 0) {
        detail::Leave(*this);
        return;
    }
    if (action_state < 2) {
        if (guest::Guest* guest = guest::AsGuest(detail::FindObject(saving_guest)); guest != nullptr) {
            guest->action_state = kRescueAbandoned;
        }
        detail::PostToSelf(*this, object::kChangeState, static_cast<std::int32_t>(kLeavingState));
        return;
    }
    rescue_then_death = 1;
}

}  // namespace tdm::staff
