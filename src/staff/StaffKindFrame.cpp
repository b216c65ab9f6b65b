// Five of the working kinds plugged into the staff frame: each counts its calls
// under its own labels and runs the shared steps of Staff (the builder, with
// rules of its own, is in Builder.cpp).
#include "foundation/Counter.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "building/Building.h"
#include "context/GameContext.h"
#include "staff/Staff.h"
#include "staff/StaffCounters.h"
#include "staff/StaffKinds.h"
#include "staff/StaffServices.h"

namespace tdm::staff {

namespace {

struct FrameCounters {
    explicit FrameCounters(const counters::KindCounters& labels)
        : on_enter_state(labels.on_enter_state),
          update(labels.update),
          receive_message(labels.receive_message),
          sack(labels.sack),
          update_feedback(labels.update_feedback),
          get_feedback_text(labels.get_feedback_text),
          direct_to_object(labels.direct_to_object) {}

    foundation::Counter on_enter_state;
    foundation::Counter update;
    foundation::Counter receive_message;
    foundation::Counter sack;
    foundation::Counter update_feedback;
    foundation::Counter get_feedback_text;
    foundation::Counter direct_to_object;
};

FrameCounters cleaner_frame(counters::kCleanerFrame);
FrameCounters lifeguard_frame(counters::kLifeguardFrame);
FrameCounters mechanic_frame(counters::kMechanicFrame);
FrameCounters rep_frame(counters::kRepFrame);
FrameCounters security_frame(counters::kSecurityGuardFrame);

// The rep and the security guard share one state entry that counts by the
// class id.
bool EnterRepOrGuardState(Staff& staff, std::uint32_t state) {
    (staff.type == kSecurityGuardClass ? security_frame : rep_frame).on_enter_state.Bump();
    return staff.EnterState(state);
}

}  // namespace

// --- Cleaner ---
bool Cleaner::OnEnterState(std::uint32_t new_state) {
    cleaner_frame.on_enter_state.Bump();
    return EnterState(new_state);
}
bool Cleaner::Update() {
    cleaner_frame.update.Bump();
    return UpdateKindFrame();
}
bool Cleaner::ReceiveMessage(const object::Message& message) {
    cleaner_frame.receive_message.Bump();
    return ReceiveKindFrame(message);
}
void Cleaner::Sack() {
    cleaner_frame.sack.Bump();
    Staff::Sack();
}
bool Cleaner::DirectToObject(std::int32_t object_id) {
    return RunDirection(kDirectCleaner, counters::kCleanerFrame.direct_to_object, 0.0f, 0.0f, object_id);
}
const char* Cleaner::GetFeedbackText(std::uint32_t bits) {
    cleaner_frame.get_feedback_text.Bump();
    return LookUpFeedbackText(kCleanerFeedback, bits);
}
void Cleaner::UpdateFeedback() { cleaner_frame.update_feedback.Bump(); }

// --- Lifeguard ---
bool Lifeguard::OnEnterState(std::uint32_t new_state) {
    lifeguard_frame.on_enter_state.Bump();
    return EnterState(new_state);
}
bool Lifeguard::Update() {
    lifeguard_frame.update.Bump();
    return UpdateKindFrame();
}
bool Lifeguard::ReceiveMessage(const object::Message& message) {
    lifeguard_frame.receive_message.Bump();
    return ReceiveKindFrame(message);
}
void Lifeguard::Sack() {
    lifeguard_frame.sack.Bump();
    Staff::Sack();
}
bool Lifeguard::DirectToObject(std::int32_t object_id) {
    return RunDirection(kDirectLifeguard, counters::kLifeguardFrame.direct_to_object, 0.0f, 0.0f, object_id);
}
const char* Lifeguard::GetFeedbackText(std::uint32_t bits) {
    lifeguard_frame.get_feedback_text.Bump();
    return LookUpFeedbackText(kLifeguardFeedback, bits);
}
void Lifeguard::UpdateFeedback() { lifeguard_frame.update_feedback.Bump(); }
void Lifeguard::EnterFirstState() {
    const object::Manager* objects = game::GetObjectManager();
    const building::Building* tower = objects != nullptr ? building::AsBuilding(objects->FindById(home)) : nullptr;
    if (tower != nullptr) {
        influence_area = tower->influence_area;
    }
}

// --- Mechanic ---
bool Mechanic::OnEnterState(std::uint32_t new_state) {
    mechanic_frame.on_enter_state.Bump();
    return EnterState(new_state);
}
bool Mechanic::Update() {
    mechanic_frame.update.Bump();
    return UpdateKindFrame();
}
bool Mechanic::ReceiveMessage(const object::Message& message) {
    mechanic_frame.receive_message.Bump();
    return ReceiveKindFrame(message);
}
void Mechanic::Sack() {
    mechanic_frame.sack.Bump();
    Staff::Sack();
}
bool Mechanic::DirectToObject(std::int32_t object_id) {
    return RunDirection(kDirectMechanic, counters::kMechanicFrame.direct_to_object, 0.0f, 0.0f, object_id);
}
const char* Mechanic::GetFeedbackText(std::uint32_t bits) {
    mechanic_frame.get_feedback_text.Bump();
    return LookUpFeedbackText(kMechanicFeedback, bits);
}
void Mechanic::UpdateFeedback() { mechanic_frame.update_feedback.Bump(); }

// --- Rep ---
bool Rep::OnEnterState(std::uint32_t new_state) { return EnterRepOrGuardState(*this, new_state); }
bool Rep::Update() {
    rep_frame.update.Bump();
    return UpdateKindFrame();
}
bool Rep::ReceiveMessage(const object::Message& message) {
    rep_frame.receive_message.Bump();
    return ReceiveKindFrame(message);
}
void Rep::Sack() {
    rep_frame.sack.Bump();
    Staff::Sack();
}
bool Rep::DirectToObject(std::int32_t object_id) {
    return RunDirection(kDirectRep, counters::kRepFrame.direct_to_object, 0.0f, 0.0f, object_id);
}
const char* Rep::GetFeedbackText(std::uint32_t bits) {
    rep_frame.get_feedback_text.Bump();
    return LookUpFeedbackText(kRepFeedback, bits);
}
void Rep::UpdateFeedback() { rep_frame.update_feedback.Bump(); }

// --- Security guard ---
bool SecurityGuard::OnEnterState(std::uint32_t new_state) { return EnterRepOrGuardState(*this, new_state); }
bool SecurityGuard::Update() {
    security_frame.update.Bump();
    return UpdateKindFrame();
}
bool SecurityGuard::ReceiveMessage(const object::Message& message) {
    security_frame.receive_message.Bump();
    return ReceiveKindFrame(message);
}
void SecurityGuard::Sack() {
    security_frame.sack.Bump();
    Staff::Sack();
}
bool SecurityGuard::DirectToObject(std::int32_t object_id) {
    return RunDirection(kDirectSecurityGuard, counters::kSecurityGuardFrame.direct_to_object, 0.0f, 0.0f, object_id);
}
const char* SecurityGuard::GetFeedbackText(std::uint32_t bits) {
    security_frame.get_feedback_text.Bump();
    return LookUpFeedbackText(kSecurityGuardFeedback, bits);
}
void SecurityGuard::UpdateFeedback() { security_frame.update_feedback.Bump(); }

}  // namespace tdm::staff
