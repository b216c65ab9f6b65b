// Five of the working kinds plugged into the staff frame: each counts its calls
// under its own labels and runs the shared steps of Staff. Their own rules
// (reports, messages, sacking) are in Cleaner.cpp, Lifeguard.cpp,
// Mechanic.cpp, Rep.cpp and SecurityGuard.cpp; the builder's in Builder.cpp.
#include "building/Building.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "staff/Staff.h"
#include "staff/StaffCounters.h"
#include "staff/StaffKindFrame_internal.h"
#include "staff/StaffKinds.h"
#include "staff/StaffServices.h"
#include "staff/Staff_internal.h"
#include "world/World.h"
#include "world/managers/FeedbackManager.h"

namespace tdm::staff {

namespace detail {

// Each OnEnterState, Update and GetFeedbackText below counts its call and then hands over to one
// shared step: EnterState, UpdateKindFrame, or LookUpFeedbackText with the kind's own table.
// DirectToObject bumps nothing itself and gives its counter label to RunDirection instead. The
// detail functions reach the world, the object manager, the message handler and the GUI through
// getters that may return null, and turn a null into a null, a 0 or no action. The frame objects
// are globals declared in the internal header, so a kind's other source files bump the same
// counters.
FrameCounters cleaner_frame(counters::kCleanerFrame);
FrameCounters lifeguard_frame(counters::kLifeguardFrame);
FrameCounters mechanic_frame(counters::kMechanicFrame);
FrameCounters rep_frame(counters::kRepFrame);
FrameCounters security_frame(counters::kSecurityGuardFrame);

namespace {
// Sits in the unnamed namespace, so other source files can reach it only through
// StaffActionsCounter.
foundation::Counter staff_actions(counters::kStaffActions);
}  // namespace

foundation::Counter& StaffActionsCounter() { return staff_actions; }

// Does not set the message's extra, which keeps whatever a fresh Message holds; only PostToSelf
// fills it in.
void PostTo(const Staff& staff, std::int32_t receiver, std::int32_t type, std::int32_t data) {
    object::Message message;
    message.sender = staff.id;
    message.receiver = receiver;
    message.type = type;
    message.data = data;
    // Without a handler the message is dropped, and the void return gives the caller no sign of
    // it.
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        handler->Post(message);
    }
}

void PostToSelf(const Staff& staff, std::int32_t type, std::int32_t data, std::int32_t extra) {
    object::Message message;
    message.sender = staff.id;
    message.receiver = staff.id;
    message.type = type;
    message.data = data;
    message.extra = extra;
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        handler->Post(message);
    }
}

// The state is set before its entry runs, so entry code that looks at the member's state finds the
// leaving one. Whatever OnEnterState returns is dropped here.
void Leave(Staff& staff) {
    staff.SetState(kLeavingState);
    staff.OnEnterState(kLeavingState);
}

// Since 0 has no bit set, a caller can test message bits without checking for the manager first.
std::uint32_t StaffMessageWord(std::int32_t class_id) {
    world::FeedbackManager* feedback = WorldFeedback();
    return feedback != nullptr ? feedback->StaffMessages(class_id) : 0;
}

// Null stands both for an unknown id and for a missing object manager; the caller cannot tell the
// two apart.
object::Base* FindObject(std::int32_t id) {
    const object::Manager* objects = game::GetObjectManager();
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

// The world may exist and still hand out a null manager, which is passed on as it is, so callers
// must test the result.
world::CleaningManager* WorldCleaning() {
    const world::World* world = game::GetWorld();
    return world != nullptr ? world->cleaning() : nullptr;
}

world::RepairManager* WorldRepair() {
    const world::World* world = game::GetWorld();
    return world != nullptr ? world->repair() : nullptr;
}

// Sets the value whether or not the icon was flashing, so it can be called again without a check.
void StopIcon(const char* icon) {
    if (StaffGui* gui = GetStaffGui(); gui != nullptr) {
        gui->SetButtonValue(icon, 0);
    }
}

}  // namespace detail

namespace {

using detail::cleaner_frame;
using detail::lifeguard_frame;
using detail::mechanic_frame;
using detail::rep_frame;
using detail::security_frame;

// The rep and the security guard share one state entry that counts by the
// class id.
bool EnterRepOrGuardState(Staff& staff, std::uint32_t state) {
    (staff.type == kSecurityGuardClass ? security_frame : rep_frame).on_enter_state.Bump();
    // The counter above is picked by staff.type, not by the C++ class, and every type other than
    // kSecurityGuardClass counts as a rep. A guard therefore needs its type set before its first
    // state entry. Only the count depends on this; the entry step is the same for both.
    return staff.EnterState(state);
}

}  // namespace

// --- Cleaner ---
bool Cleaner::OnEnterState(std::uint32_t new_state) {
    // Counted before the step runs, so an entry that returns false is counted too.
    cleaner_frame.on_enter_state.Bump();
    return EnterState(new_state);
}
bool Cleaner::Update() {
    cleaner_frame.update.Bump();
    return UpdateKindFrame();
}
bool Cleaner::DirectToObject(std::int32_t object_id) {
    // The target is given by id alone, so both float arguments are 0.
    return RunDirection(kDirectCleaner, counters::kCleanerFrame.direct_to_object, 0.0f, 0.0f, object_id);
}
const char* Cleaner::GetFeedbackText(std::uint32_t bits) {
    cleaner_frame.get_feedback_text.Bump();
    return LookUpFeedbackText(kCleanerFeedback, bits);
}

// --- Lifeguard ---
bool Lifeguard::OnEnterState(std::uint32_t new_state) {
    lifeguard_frame.on_enter_state.Bump();
    return EnterState(new_state);
}
bool Lifeguard::Update() {
    lifeguard_frame.update.Bump();
    return UpdateKindFrame();
}
bool Lifeguard::DirectToObject(std::int32_t object_id) {
    return RunDirection(kDirectLifeguard, counters::kLifeguardFrame.direct_to_object, 0.0f, 0.0f, object_id);
}
const char* Lifeguard::GetFeedbackText(std::uint32_t bits) {
    lifeguard_frame.get_feedback_text.Bump();
    return LookUpFeedbackText(kLifeguardFeedback, bits);
}
// Finds the lifeguard's tower through the home id. With no object manager, or a home that is not a
// building, influence_area keeps its earlier value.
void Lifeguard::EnterFirstState() {
    const object::Manager* objects = game::GetObjectManager();
    const building::Building* tower = objects != nullptr ? building::AsBuilding(objects->FindById(home)) : nullptr;
    if (tower != nullptr) {
        // The value is copied, so a later change to the tower's area reaches the lifeguard only if
        // this runs again.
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
bool Mechanic::DirectToObject(std::int32_t object_id) {
    return RunDirection(kDirectMechanic, counters::kMechanicFrame.direct_to_object, 0.0f, 0.0f, object_id);
}
const char* Mechanic::GetFeedbackText(std::uint32_t bits) {
    mechanic_frame.get_feedback_text.Bump();
    return LookUpFeedbackText(kMechanicFeedback, bits);
}

// --- Rep ---
bool Rep::OnEnterState(std::uint32_t new_state) { return EnterRepOrGuardState(*this, new_state); }
bool Rep::Update() {
    rep_frame.update.Bump();
    return UpdateKindFrame();
}
bool Rep::DirectToObject(std::int32_t object_id) {
    return RunDirection(kDirectRep, counters::kRepFrame.direct_to_object, 0.0f, 0.0f, object_id);
}
const char* Rep::GetFeedbackText(std::uint32_t bits) {
    rep_frame.get_feedback_text.Bump();
    return LookUpFeedbackText(kRepFeedback, bits);
}

// --- Security guard ---
bool SecurityGuard::OnEnterState(std::uint32_t new_state) { return EnterRepOrGuardState(*this, new_state); }
// Unlike the state entry, this counts under security_frame without looking at staff.type.
bool SecurityGuard::Update() {
    security_frame.update.Bump();
    return UpdateKindFrame();
}
bool SecurityGuard::DirectToObject(std::int32_t object_id) {
    return RunDirection(kDirectSecurityGuard, counters::kSecurityGuardFrame.direct_to_object, 0.0f, 0.0f, object_id);
}
const char* SecurityGuard::GetFeedbackText(std::uint32_t bits) {
    security_frame.get_feedback_text.Bump();
    return LookUpFeedbackText(kSecurityGuardFeedback, bits);
}

}  // namespace tdm::staff
