// The security guard's own rules inside the staff frame: its reports (too
// few bins for the guests, a day of vandals or fights, an order it could
// not take, unhappiness), the day's counts, looking for an offender when a
// building lets it go, the player's order while patrolling, and letting go
// of the offender it holds when its home goes away or it is sacked.
#include "context/GameContext.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "staff/Staff.h"
#include "staff/StaffKindFrame_internal.h"
#include "staff/StaffKinds.h"

namespace tdm::staff {

namespace {

using detail::security_frame;

constexpr std::uint32_t kNotEnoughBins = 0x2;
constexpr std::uint32_t kVandals = 0x4;
constexpr std::uint32_t kFights = 0x8;
constexpr std::int32_t kGuardCategory = 13;
constexpr const char* kGuardIcon = "SecurityGuardIcon";
// One bin serves this many guests.
constexpr std::uint32_t kGuestsPerBin = 15;
// More incidents than these in a day make a report.
constexpr std::int32_t kIncidentsBeforeReport = 5;

constexpr std::int32_t kLetGo = 44;
constexpr std::int32_t kStop = 21;
constexpr std::int32_t kLookForOffender = 3;
constexpr std::uint32_t kChoosingTask = 119;
constexpr std::uint32_t kPatrolling = 120;
constexpr std::uint32_t kReprimanding = 125;
constexpr std::uint32_t kEscorting = 127;
constexpr std::uint32_t kDirectedState = 131;
constexpr std::uint8_t kGuestClass = 3;
constexpr std::int32_t kGuestFreeState = 12;

// Whether the guards together have already reported the bit today; else
// this guard reports it.
void ReportOnce(SecurityGuard& guard, std::uint32_t bit) {
    if ((detail::StaffMessageWord(kSecurityGuardClass) & bit) == 0) {
        guard.ReportProfessionFeedback(bit, kSecurityGuardClass, kGuardCategory, kGuardIcon);
    }
}

// The offender the guard holds goes back to what it was doing. No offender
// is held when the field is -1 (none since hiring) or 0 (no object).
void ReleaseOffender(SecurityGuard& guard) {
    const bool holding = (guard.state >= kReprimanding && guard.state <= kEscorting) ||
                         (guard.state == kDirectedState && guard.cant_do_job == 0);
    if (holding && guard.offender != 0 && guard.offender != -1) {
        detail::PostTo(guard, guard.offender, object::kChangeState, kGuestFreeState);
    }
}

}  // namespace

void SecurityGuard::UpdateFeedback() {
    security_frame.update_feedback.Bump();
    if (required_feedback != 0) {
        return;
    }
    if ((feedback_status & kNotEnoughBins) == 0) {
        feedback_status |= kNotEnoughBins;
        const object::Manager* objects = game::GetObjectManager();
        if (objects != nullptr &&
            kGuestsPerBin * objects->CountNamed("bin") < objects->CountOfType(kGuestClass)) {
            ReportOnce(*this, kNotEnoughBins);
        }
    }
    if (vandals > kIncidentsBeforeReport && (feedback_status & kVandals) == 0) {
        feedback_status |= kVandals;
        ReportOnce(*this, kVandals);
    }
    if (fights > kIncidentsBeforeReport && (feedback_status & kFights) == 0) {
        feedback_status |= kFights;
        ReportOnce(*this, kFights);
    }
    ReportCantDoJob(kGuardCategory, kGuardIcon, true);
    ReportUnhappiness();
}

bool SecurityGuard::ReceiveMessage(const object::Message& message) {
    security_frame.receive_message.Bump();
    if (message.type == staff_codes::kNewDay) {
        minor_fines_today = 0;
        serious_fines_today = 0;
        vandals = 0;
        fights = 0;
        jailed = 0;
        cautioned = 0;
        fine_total_today = 0.0f;
    } else if (message.type == kLetGo && message.sender == home) {
        ReleaseOffender(*this);
        detail::Leave(*this);
    } else if (message.type == kLetGo && state == kPatrolling && message.sender == destination_object) {
        detail::PostToSelf(*this, kStop);
        PerformRepSecurityAction(kLookForOffender, *this);
    } else if (message.type == staff_codes::kDirected && state == kPatrolling) {
        detail::PostToSelf(*this, kStop);
        detail::PostToSelf(*this, object::kChangeState, static_cast<std::int32_t>(kChoosingTask));
    }
    return ReceiveKindFrame(message);
}

void SecurityGuard::Sack() {
    security_frame.sack.Bump();
    Staff::Sack();
    ReleaseOffender(*this);
    detail::Leave(*this);
}

}  // namespace tdm::staff
