// The builder inside the staff frame: its place on the construction
// manager's roll, a fresh share-out when its working hours change, its two
// reports (full quota, woken up), the sites it is sent to and what happens
// when its home lets go of it or it is sacked.
#include "foundation/Counter.h"
#include "object/Message.h"
#include "staff/Staff.h"
#include "staff/StaffCounters.h"
#include "staff/StaffKinds.h"
#include "staff/StaffServices.h"

namespace tdm::staff {

namespace {

foundation::Counter on_enter_state_counter(counters::kBuilderFrame.on_enter_state);
foundation::Counter update_counter(counters::kBuilderFrame.update);
foundation::Counter receive_message_counter(counters::kBuilderFrame.receive_message);
foundation::Counter sack_counter(counters::kBuilderFrame.sack);
foundation::Counter update_feedback_counter(counters::kBuilderFrame.update_feedback);
foundation::Counter get_feedback_text_counter(counters::kBuilderFrame.get_feedback_text);

constexpr std::uint32_t kFullQuota = 0x4;
constexpr std::uint32_t kWokenUp = 0x2;
constexpr std::int32_t kBuilderCategory = 11;
constexpr const char* kBuilderIcon = "BuilderIcon";

constexpr std::int32_t kConstructionOrder = 40;
constexpr std::int32_t kDemolitionOrder = 46;
constexpr std::int32_t kLetGo = 44;

// The states in which the builder holds a place in a job.
bool HoldsJobPlace(std::uint32_t state) { return (state >= 97 && state <= 100) || state == 103; }

}  // namespace

bool Builder::OnEnterState(std::uint32_t new_state) {
    on_enter_state_counter.Bump();
    return EnterState(new_state);
}

bool Builder::Update() {
    update_counter.Bump();
    UpdateKindFrame();
    if (last_start_time != start_time) {
        if (BuilderRoll* roll = GetBuilderRoll(); roll != nullptr) {
            roll->AssignBuilders();
        }
    }
    last_start_time = start_time;
    return true;
}

bool Builder::ReceiveMessage(const object::Message& message) {
    receive_message_counter.Bump();
    if (message.type == kConstructionOrder || message.type == kDemolitionOrder) {
        destination_object = message.data;
    } else if (message.type == kLetGo && message.sender == home) {
        LeaveJob();
    }
    return ReceiveKindFrame(message);
}

void Builder::Sack() {
    sack_counter.Bump();
    Staff::Sack();
    LeaveJob();
}

void Builder::LeaveJob() {
    if (HoldsJobPlace(state)) {
        if (BuilderRoll* roll = GetBuilderRoll(); roll != nullptr) {
            roll->BuilderFreeBuilderOfJob(id);
        }
    }
    SetState(kLeavingState);
    OnEnterState(kLeavingState);
}

bool Builder::DirectToObject(std::int32_t object_id) {
    return RunDirection(kDirectBuilder, counters::kBuilderFrame.direct_to_object, 0.0f, 0.0f, object_id);
}

const char* Builder::GetFeedbackText(std::uint32_t bits) {
    get_feedback_text_counter.Bump();
    return LookUpFeedbackText(kBuilderFeedback, bits);
}

void Builder::UpdateFeedback() {
    update_feedback_counter.Bump();
    if (required_feedback != 0) {
        return;
    }
    ReportUnhappiness();
    for (const std::uint32_t bit : {kFullQuota, kWokenUp}) {
        if ((feedback_status & bit) != 0) {
            continue;
        }
        feedback_status |= bit;
        ReportFeedback(bit, kBuilderCategory);
        if (StaffGui* gui = GetStaffGui(); gui != nullptr) {
            gui->SetButtonValue(kBuilderIcon, 0);
        }
    }
}

void Builder::EnterFirstState() {
    if (BuilderRoll* roll = GetBuilderRoll(); roll != nullptr) {
        roll->AddBuilder(id);
    }
}

}  // namespace tdm::staff
