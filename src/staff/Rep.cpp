// The rep's own rules inside the staff frame: what guests told it is
// counted per topic and passed on to the player once six guests agree, the
// day's counts, walking on when a building lets it go, the player's order
// while patrolling, and letting go of the guest it talks to when its home
// goes away or it is sacked.
#include <array>

#include "object/Base.h"
#include "object/Message.h"
#include "staff/Staff.h"
#include "staff/StaffKindFrame_internal.h"
#include "staff/StaffKinds.h"
#include "staff/Staff_internal.h"
#include "world/managers/FeedbackManager.h"

namespace tdm::staff {

namespace {

using detail::rep_frame;

constexpr std::int32_t kRepCategory = 7;
constexpr std::size_t kTopics = 7;
// More answers than these on one side of a topic make a report.
constexpr std::int32_t kAnswersBeforeReport = 5;
// Opinion values below this are low, above it high; it is neutral itself.
constexpr std::int32_t kNeutralOpinion = 2;

constexpr std::int32_t kLetGo = 44;
constexpr std::int32_t kStop = 21;
constexpr std::int32_t kMoveToNextBuilding = 2;
constexpr std::uint32_t kPatrolling = 8;
constexpr std::uint32_t kTalking = 9;
constexpr std::uint32_t kDirectedState = 131;
constexpr std::uint8_t kGuestClass = 3;
constexpr std::int32_t kGuestFreeState = 12;

}  // namespace

void Rep::RecordAnswer(std::int32_t topic, std::int32_t value) {
    if (topic < 0 || static_cast<std::size_t>(topic) >= kTopics || value < 0 || value > 4) {
        return;
    }
    ++counters[static_cast<std::size_t>(topic)][static_cast<std::size_t>(value)];
    if (value == kNeutralOpinion) {
        return;
    }
    required_feedback = 0;
    feedback_status = static_cast<std::uint32_t>(topic);
    guest_opinion_value = value;
    UpdateFeedback();
}

void Rep::UpdateFeedback() {
    rep_frame.update_feedback.Bump();
    if (required_feedback != 0) {
        return;
    }
    const std::uint32_t topic = feedback_status;
    const bool low = guest_opinion_value < kNeutralOpinion;
    // The shift count wraps at 32 (a topic past the table is never reported).
    const std::uint32_t bit = (low ? 2u : 256u) << (topic & 31u);
    if ((detail::StaffMessageWord(kRepClass) & bit) == 0) {
        std::array<std::int32_t, 5>& row = counters[topic < kTopics ? topic : 0];
        const std::size_t first = low ? 0 : 3;
        const std::int32_t count = row[first] + row[first + 1];
        if (topic < kTopics && count > kAnswersBeforeReport) {
            if (world::FeedbackManager* feedback = detail::WorldFeedback(); feedback != nullptr) {
                feedback->MarkStaffMessage(bit, kRepClass);
                if (const char* key = GetFeedbackText(bit); key != nullptr) {
                    feedback->AddKey(key, id, kRepCategory);
                }
            }
            row[first] = 0;
            row[first + 1] = 0;
        }
        feedback_status = 0;
        required_feedback = 1;
    }
    ReportUnhappiness();
}

bool Rep::ReceiveMessage(const object::Message& message) {
    rep_frame.receive_message.Bump();
    if (message.type == staff_codes::kNewDay) {
        happiness_boost_today = 0.0f;
        guests_talked_to_today = 0;
    } else if (message.type == kLetGo && message.sender == home) {
        AbandonGuest(talking_guest, sent_to_guest != 0);
    } else if (message.type == kLetGo && state == kPatrolling && message.sender == destination_object) {
        detail::PostToSelf(*this, kStop);
        PerformRepSecurityAction(kMoveToNextBuilding, *this);
    } else if (message.type == staff_codes::kDirected && state == kPatrolling && sent_to_guest == 0) {
        detail::PostToSelf(*this, kStop);
        detail::PostToSelf(*this, object::kChangeState, static_cast<std::int32_t>(kPatrolling));
    }
    return ReceiveKindFrame(message);
}

void Rep::Sack() {
    rep_frame.sack.Bump();
    Staff::Sack();
    AbandonGuest(talking_guest, sent_to_guest != 0);
}

void Rep::AbandonGuest(std::int32_t guest, bool sent) {
    detail::StaffActionsCounter().Bump();
    if (state == kTalking || ((state == kPatrolling || state == kDirectedState) && sent)) {
        if (const object::Base* talked_to = detail::FindObject(guest);
            talked_to != nullptr && talked_to->type == kGuestClass) {
            detail::PostTo(*this, guest, object::kChangeState, kGuestFreeState);
        }
    }
    detail::Leave(*this);
}

}  // namespace tdm::staff
