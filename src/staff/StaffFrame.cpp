// What every working staff member does whatever its kind: the per-tick
// update with the happiness drift, the new-day and new-hour bookkeeping with
// the hourly pay, the hand-over of messages and states to the kind's object
// script, the common script values and the feedback reports.
#include <bit>
#include <cmath>
#include <cstdint>

#include "building/Building.h"
#include "content/StaffDefinition.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "guest/Guest.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/script/ObjectScript.h"
#include "object/SpriteInstance.h"
#include "object/script/Runtime.h"
#include "staff/Staff.h"
#include "staff/StaffCounters.h"
#include "staff/StaffKinds.h"
#include "staff/StaffServices.h"
#include "staff/Staff_internal.h"
#include "world/World.h"
#include "world/managers/FeedbackManager.h"

namespace tdm::staff {

namespace {

// Keeps a working member's happiness, shift, pay and feedback current and hands control to its
// object script. UpdateKindFrame runs the common update, then the kind's feedback, then the
// script. Messages pass through ReceiveKindFrame into ReceiveFrame, which does the daily or hourly
// work before the script sees them and falls back to Person if the script does not handle them.
// While a message is handled, current_message points at it so that GetValue can answer the
// script's questions. The words from Feedback hold bits waiting to be reported and bits already
// told.
foundation::Counter update_counter(counters::kStaffUpdate);
foundation::Counter receive_counter(counters::kStaffReceiveMessage);
foundation::Counter exit_state_counter(counters::kStaffOnExitState);
foundation::Counter get_value_counter(counters::kStaffGetValue);
foundation::Counter set_value_counter(counters::kStaffSetValue);

// The staff-message word of the common reports and the category of the
// common player messages.
constexpr std::int32_t kCommonMessageClass = 6;
constexpr std::int32_t kCommonCategory = 7;
constexpr std::int32_t kOverworkHours = 10;
// Compared with a float widened to double. A happiness stored as 0.6f is about 0.60000002 and so
// does not count as below.
constexpr double kUnhappyBelow = 0.6;
// The float 0.01, widened.
constexpr double kHundredth = static_cast<double>(0.01f);

// The script variables of every staff member.
namespace var {
// The numbers by which scripts ask GetValue and SetValue for a variable. A changed number would
// send the request to another case or on to Person.
constexpr std::uint32_t kSender = 0;
constexpr std::uint32_t kMessData = 5;
constexpr std::uint32_t kMessFlags = 43;
constexpr std::uint32_t kWalkSpeed = 71;
constexpr std::uint32_t kMessState = 93;
constexpr std::uint32_t kWanderPosX = 116;
constexpr std::uint32_t kWanderPosY = 117;
constexpr std::uint32_t kStartTime = 123;
constexpr std::uint32_t kEndTime = 124;
constexpr std::uint32_t kAtWork = 125;
constexpr std::uint32_t kDirectingStaff = 126;
constexpr std::uint32_t kDirectToObject = 127;
constexpr std::uint32_t kFoundDirecting = 128;
constexpr std::uint32_t kDirectingPosX = 129;
constexpr std::uint32_t kDirectingPosY = 130;
constexpr std::uint32_t kIdleTimePerHour = 131;
constexpr std::uint32_t kLastAction = 132;
constexpr std::uint32_t kAtHome = 172;
constexpr std::uint32_t kDebugInfo = 261;
}  // namespace var

// The kinds' way-home states, on whose entry the destination becomes the home.
struct WayHome {
    std::uint8_t class_id;
    std::uint32_t state;
};
// A state number counts only together with its class: state 96 matters for a builder and does
// nothing here for a cleaner.
constexpr WayHome kWayHome[] = {{kBuilderClass, 96}, {kCleanerClass, 105}, {kMechanicClass, 92}};

const script_program::ObjectScript* ScriptOf(const Staff& staff) {
    // The cast is not checked at run time, so link0 must hold an ObjectScript or null. The callers
    // test for null.
    return static_cast<const script_program::ObjectScript*>(staff.link0);
}

const building::Building* HomeBuilding(std::int32_t home) {
    const object::Manager* objects = game::GetObjectManager();
    return objects != nullptr ? building::AsBuilding(objects->FindById(home)) : nullptr;
}

bool HomeIsOpen(std::int32_t home) {
    const building::Building* building = HomeBuilding(home);
    // A missing building counts as closed, so a member without a home is not paid.
    return building != nullptr && building->IsOpen();
}

float DayTime() {
    const world::World* world = game::GetWorld();
    // Without a world the time reads as hour 0, and shift tests are made for that hour.
    return world != nullptr ? world->clock.day_time : 0.0f;
}

// Goes through 64 bits and keeps the low 32, so a value outside the 32-bit range wraps.
std::int32_t Truncated(double value) { return static_cast<std::int32_t>(object::TruncateToInt64(value)); }

void AddKey(const char* key, std::int32_t object, std::int32_t category) {
    // GetFeedbackText returns null when no row matches, and callers pass its result straight on.
    if (key == nullptr) {
        return;
    }
    if (world::FeedbackManager* feedback = detail::WorldFeedback(); feedback != nullptr) {
        feedback->AddKey(key, object, category);
    }
}

void MarkStaffMessage(std::uint32_t bit, std::int32_t class_id) {
    if (world::FeedbackManager* feedback = detail::WorldFeedback(); feedback != nullptr) {
        feedback->MarkStaffMessage(bit, class_id);
    }
}

void StopIcon(const char* icon) {
    // A null icon means there is no button to reset.
    if (StaffGui* gui = GetStaffGui(); gui != nullptr && icon != nullptr) {
        gui->SetButtonValue(icon, 0);
    }
}

// Reinterprets the bits instead of converting the number: 0x3F800000 becomes 1.0, not 1065353216.
float PayloadFloat(std::uint32_t payload) { return std::bit_cast<float>(payload); }

}  // namespace

// 13.75 gives 13. A negative hour such as -1 wraps to a very large unsigned number.
std::uint32_t TruncatedHour(float day_time) {
    return static_cast<std::uint32_t>(object::TruncateToInt64(static_cast<double>(day_time)));
}

bool HourInShift(std::uint32_t hour, std::int32_t start, std::int32_t end) {
    const auto s = static_cast<std::uint32_t>(start);
    const auto e = static_cast<std::uint32_t>(end);
    // The start hour belongs to the shift and the end hour does not: with 9 to 17, hour 9 is in
    // and 17 is out. Equal hours make an empty shift.
    if (s <= e) {
        return s <= hour && hour < e;
    }
    // The shift passes midnight: with 22 to 6, hours 23 and 5 are in and 6 is out.
    return hour >= s || hour < e;
}

bool Staff::Update() {
    // Only the counted entry point bumps the counter; UpdateKindFrame goes straight to
    // UpdateFrame.
    update_counter.Bump();
    UpdateFrame();
    return true;
}

void Staff::UpdateFrame() {
    Person::Update();
    ReportPendingFeedback();
    // Compares in whole thousandths, since stepping floats may never meet exactly: a target of
    // 0.7504 and a happiness of 0.7501 both give 750. The rate is cleared before the move below,
    // so the value rests from this tick on.
    if (happiness_changing != 0 && Truncated(static_cast<double>(target_happiness) * 1000.0) ==
                                       Truncated(static_cast<double>(happiness) * 1000.0)) {
        happiness_rate = 0.0f;
        happiness_changing = 0;
    }
    const world::World* world = game::GetWorld();
    if (world == nullptr) {
        return;
    }
    // A day shorter than 24 s has hours below a second: it moves as with 1 s hours.
    std::int32_t hour_length = world->day_length / 24;
    if (hour_length < 1) {
        hour_length = 1;
    }
    // Moves by the rate per game hour. With a day length of 240 an hour lasts 10, so a delta of
    // 0.5 and a rate of 0.2 add about 0.01. The factors 100 and kHundredth nearly cancel, and
    // dropping them would change the last digits.
    double moved = static_cast<double>(happiness) + static_cast<double>(world->clock.delta_time) /
                                                        static_cast<double>(hour_length) *
                                                        (static_cast<double>(happiness_rate) * 100.0) * kHundredth;
    if (moved > 1.0) {
        moved = 1.0;
    } else if (!(moved >= 0.0)) {
        // The negated test also catches a NaN, which fails both comparisons and ends up as 0.
        moved = 0.0;
    }
    happiness = static_cast<float>(moved);
}

bool Staff::ReceiveMessage(const object::Message& message) {
    receive_counter.Bump();
    return ReceiveFrame(message);
}

bool Staff::ReceiveFrame(const object::Message& message) {
    // Done before the script runs, so the script already sees the new salary expectation, hours
    // and happiness target.
    if (message.type == staff_codes::kNewDay) {
        GrowSalaryExpectation();
    } else if (message.type == staff_codes::kNewHour) {
        HourlyUpdate();
    }
    const object::Message copy = guest::QuietenedMessage(message);
    // Kept because handling a message may lead to another being received, and the outer one must
    // be current again afterwards.
    const object::Message* previous = current_message;
    // Points at a local copy, so it has to be put back before the return. The script and Person
    // are given the original message; GetValue reads the copy.
    current_message = &copy;
    const script_program::ObjectScript* script = ScriptOf(*this);
    bool handled = script != nullptr && script_program::ObjectScript::RunOnReceipt(*script, *this, message);
    // Person gets the message if there is no script or if the script left it unhandled.
    if (!handled) {
        handled = Person::ReceiveMessage(message);
    }
    current_message = previous;
    return handled;
}

bool Staff::OnExitState() {
    exit_state_counter.Bump();
    if (const script_program::ObjectScript* script = ScriptOf(*this); script != nullptr) {
        // Passes the present state as the one being left, so this has to run before state is
        // overwritten.
        script_program::ObjectScript::RunOnExit(*script, *this, state);
    }
    return true;
}

bool Staff::EnterState(std::uint32_t new_state) {
    // On entering state 1 the home is told first. Without a message handler the message is
    // dropped, but the member still enters its first state.
    if (new_state == 1) {
        object::Message tell;
        tell.sender = id;
        tell.receiver = home;
        tell.type = staff_codes::kTellHome;
        if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
            handler->Post(tell);
        }
        EnterFirstState();
    }
    for (const WayHome& way : kWayHome) {
        if (type == way.class_id && new_state == way.state) {
            // Set before the script's entry code runs, so that code can already use the
            // destination.
            destination_object = home;
        }
    }
    if (const script_program::ObjectScript* script = ScriptOf(*this); script != nullptr) {
        script_program::ObjectScript::RunOnEntry(*script, *this, new_state);
    }
    return true;
}

bool Staff::ReceiveKindFrame(const object::Message& message) {
    if (message.type == staff_codes::kNewHour) {
        // Every fourth hour, such as 8.7 cut to 8, a member with happiness below 0.6 may complain
        // again. At hour 9 nothing happens.
        const double hour = std::trunc(static_cast<double>(DayTime()));
        // An hour outside the 64-bit range skips the test.
        if (hour >= -9.2e18 && hour <= 9.2e18 && static_cast<std::int64_t>(hour) % 4 == 0 &&
            static_cast<double>(happiness) < kUnhappyBelow) {
            RearmUnhappiness();
        }
    } else if (message.type == staff_codes::kNewDay) {
        if (world::FeedbackManager* feedback = detail::WorldFeedback(); feedback != nullptr) {
            // Clears the marks kept for the member's class, so the new day's messages can be told
            // again.
            feedback->ClearStaffMessages(type);
        }
    }
    return ReceiveFrame(message);
}

bool Staff::UpdateKindFrame() {
    // The order matters: feedback and script both work with the happiness of this tick.
    UpdateFrame();
    UpdateFeedback();
    if (const script_program::ObjectScript* script = ScriptOf(*this); script != nullptr) {
        script_program::ObjectScript::RunOnUpdate(*script, *this, state);
    }
    return true;
}

void Staff::GrowSalaryExpectation() {
    const double r = definition != nullptr ? static_cast<double>(definition->recommended_wage) : 0.0;
    // Adds the recommended wage times the growth less one: a wage of 100 and a growth of 1.02 add
    // 2 a day. With no definition the expectation stays the same.
    salary_expectation = static_cast<float>(static_cast<double>(salary_expectation) +
                                            r * static_cast<double>(expectation_growth) - r);
    RecalculateHappinessTarget();
}

void Staff::HourlyUpdate() {
    // The hour counts as worked if it lies in the shift and the home building is open; where the
    // member stands is not looked at.
    const bool working = HourInShift(TruncatedHour(DayTime()), start_time, end_time) && HomeIsOpen(home);
    if (working) {
        ++hours_in_row;
        // The first complaint comes in the eleventh hour, and it is pushed again in each further
        // working hour.
        if (static_cast<std::int32_t>(hours_in_row) > kOverworkHours) {
            PushThought(feedback_bits::kOverworked);
        }
        PayHourlyWage();
    } else if (static_cast<std::int32_t>(hours_in_row) > 0) {
        // Rest works off one hour at a time, so eleven hours in a row take eleven hours off to
        // reach zero.
        --hours_in_row;
    } else {
        hours_in_row = 0;
    }
    RecalculateHappinessTarget();
    // Minutes of idling per hour, from the present happiness and not its target: 0.75 gives 15,
    // 1.0 gives none and 0.0 gives the full 60.
    idle_time_per_hour = Truncated(60.0 - 60.0 * static_cast<double>(happiness));
}

void Staff::PayHourlyWage() {
    world::World* world = game::GetWorld();
    if (world == nullptr) {
        return;
    }
    const auto amount = static_cast<float>(wage);
    // Without a player no cash is taken, but the costs below are still booked. The wage goes into
    // both the total and the wages part.
    if (world::Player* player = world->player(); player != nullptr) {
        player->cash -= amount;
    }
    world->finances.costs_today += amount;
    world->finances.wages_cost_today += amount;
}

void Staff::ReportFeedback(std::uint32_t bits, std::int32_t category) {
    const FeedbackWords words = Feedback();
    if (!words.present()) {
        return;
    }
    *words.current = bits | *words.required;
    *words.required = 0;
    // The key is chosen from the new bit together with those that were waiting, so table order may
    // pick a text for a waiting one. Emptying the waiting word first keeps those bits from being
    // reported again next time.
    AddKey(GetFeedbackText(*words.current), id, category);
    // Looks the text up a second time, so for rows with random texts the thought may differ from
    // the reported key.
    PushThought(*words.current);
}

void Staff::ReportCommonFeedback(std::uint32_t bit) {
    AddKey(GetFeedbackText(bit), id, kCommonCategory);
    // Marked under the common class, which is where ReportPendingFeedback looks before it repeats
    // a sacking.
    MarkStaffMessage(bit, kCommonMessageClass);
    PushThought(bit);
}

void Staff::ReportProfessionFeedback(std::uint32_t bit, std::int32_t class_id, std::int32_t category,
                                     const char* icon) {
    const FeedbackWords words = Feedback();
    // Without the words nothing is marked or reported and the icon is left alone.
    if (!words.present()) {
        return;
    }
    *words.required |= bit;
    MarkStaffMessage(bit, class_id);
    ReportFeedback(bit, category);
    StopIcon(icon);
}

// Returns true when a report went out. The status bit is set before cant_do_job is looked at, so
// that flag is tested once for each time the bit has been cleared.
bool Staff::ReportCantDoJob(std::int32_t category, const char* icon, bool clear) {
    const FeedbackWords words = Feedback();
    if (!words.present() || (*words.status & feedback_bits::kCantDoJob) != 0) {
        return false;
    }
    *words.status |= feedback_bits::kCantDoJob;
    if (cant_do_job == 0) {
        return false;
    }
    ReportFeedback(feedback_bits::kCantDoJob, category);
    StopIcon(icon);
    // The caller chooses whether the report uses up the flag or leaves it standing.
    if (clear) {
        cant_do_job = 0;
    }
    return true;
}

void Staff::ReportUnhappiness() {
    const FeedbackWords words = Feedback();
    // The status bit limits this to one report until RearmUnhappiness clears it.
    if (!words.present() || (*words.status & feedback_bits::kUnhappy) != 0 ||
        !(static_cast<double>(happiness) < kUnhappyBelow)) {
        return;
    }
    *words.required |= feedback_bits::kUnhappy;
    *words.status |= feedback_bits::kUnhappy;
    // The reported key and the thought use two different bits, so their texts are looked up
    // separately.
    AddKey(GetFeedbackText(feedback_bits::kUnhappyMessage), id, kCommonCategory);
    PushThought(feedback_bits::kUnhappy);
}

void Staff::ReportPendingFeedback() {
    if (directed_feedback_pending != 0) {
        ReportCommonFeedback(feedback_bits::kNextJob);
        // A direction is reported once; sacked stays set and relies on the mark below.
        directed_feedback_pending = 0;
    }
    if (sacked != 0) {
        world::FeedbackManager* feedback = detail::WorldFeedback();
        const std::uint32_t told = feedback != nullptr ? feedback->StaffMessages(kCommonMessageClass) : 0;
        // ReportCommonFeedback sets this mark, so the next tick finds it and stays quiet. The mark
        // is kept per message class, not per member. Without a feedback manager the thought is
        // pushed each tick, but StoreThought drops a repeat of the newest text.
        if ((told & feedback_bits::kSacked) == 0) {
            ReportCommonFeedback(feedback_bits::kSacked);
        }
    }
}

// Lets ReportUnhappiness speak again. It empties the whole waiting word, not just the unhappy bit.
void Staff::RearmUnhappiness() {
    const FeedbackWords words = Feedback();
    if (!words.present()) {
        return;
    }
    *words.status &= ~feedback_bits::kUnhappy;
    *words.required = 0;
}

bool Staff::IsInShift() const { return HourInShift(TruncatedHour(DayTime()), start_time, end_time); }

bool Staff::IsAtWork() const { return HomeBuilding(home) != nullptr && IsInShift() && HomeIsOpen(home); }

bool Staff::IsAtHome() const {
    const building::Building* building = HomeBuilding(home);
    if (building == nullptr) {
        return false;
    }
    const object::WorldPoint serve = building->GetServePosition();
    // Cuts the difference and not the coordinates, so less than one unit on both axes counts as
    // home: 10.9 and 11.1 match, though cut separately they would be 10 and 11.
    return Truncated(static_cast<double>(serve.x) - pos.x) == 0 && Truncated(static_cast<double>(serve.y) - pos.y) == 0;
}

bool Staff::WalkToObjectFront(std::int32_t target_id, float out[2]) {
    const object::Manager* objects = game::GetObjectManager();
    const object::Base* target = objects != nullptr ? objects->FindById(target_id) : nullptr;
    if (target == nullptr) {
        // The one case that returns false, and out is left untouched.
        return false;
    }
    // Steps to the point in front, indexed by facing. The diagonals use 22 because 31 divided by
    // the square root of 2 is about 21.9, so the distance is nearly the same in all eight
    // directions.
    static constexpr std::int32_t kFront[8][2] = {{0, 31},  {-22, 22}, {-31, 0}, {-22, -22},
                                                  {0, -31}, {22, -22}, {31, 0},  {22, 22}};
    const std::int32_t direction = target->sprite != nullptr ? target->sprite->FacingDirection() : 0;
    double x = target->pos.x;
    double y = target->pos.y;
    // A target at (100, 200) facing 1 gives (78, 222). A facing outside 0 to 7 uses the target's
    // own position, while a target without a sprite counts as facing 0.
    if (direction >= 0 && direction <= 7) {
        x += kFront[direction][0];
        y += kFront[direction][1];
    }
    out[0] = static_cast<float>(x);
    out[1] = static_cast<float>(y);
    object::Message walk;
    walk.sender = id;
    walk.receiver = id;
    walk.type = staff_codes::kWalkOverPavement;
    // The member sends the walk to itself, with x in flags and y in data, both cut to whole
    // numbers; out keeps the fractions.
    walk.flags = Truncated(out[0]);
    walk.data = Truncated(out[1]);
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        handler->Post(walk);
    }
    return true;
}

object::ScriptValue Staff::GetValue(std::uint32_t variable, object::ScriptOperand operand) {
    get_value_counter.Bump();
    using object::ScriptValue;
    const object::Message empty;
    // Outside message handling the answers come from a default message, so scripts can ask at
    // other times too.
    const object::Message& message = current_message != nullptr ? *current_message : empty;
    switch (variable) {
        case var::kSender:
            return ScriptValue::Integer(message.sender);
        case var::kMessData:
            return ScriptValue::Integer(message.data);
        case var::kMessFlags:
            return ScriptValue::Integer(message.flags);
        case var::kMessState:
            return ScriptValue::Integer(message.extra);
        case var::kWanderPosX:
            return ScriptValue::Integer(Truncated(wander_pos.x));
        case var::kWanderPosY:
            return ScriptValue::Integer(Truncated(wander_pos.y));
        case var::kStartTime:
            return ScriptValue::Integer(start_time);
        case var::kEndTime:
            return ScriptValue::Integer(end_time);
        case var::kAtWork:
            // Worked out at the moment of asking, so it follows the clock and the building's
            // opening.
            return ScriptValue::Integer(IsAtWork() ? 1 : 0);
        case var::kDirectingStaff:
            return ScriptValue::Byte(directed);
        case var::kDirectToObject:
            return ScriptValue::Integer(goto_object);
        case var::kFoundDirecting:
            return ScriptValue::Byte(found_directing);
        case var::kDirectingPosX:
            return ScriptValue::Integer(Truncated(direct_pos.x));
        case var::kDirectingPosY:
            return ScriptValue::Integer(Truncated(direct_pos.y));
        case var::kIdleTimePerHour:
            return ScriptValue::Integer(idle_time_per_hour);
        case var::kLastAction:
            return ScriptValue::Integer(last_action);
        case var::kAtHome:
            return ScriptValue::Bool(IsAtHome());
        default:
            // Variables not listed above belong to Person.
            return Person::GetValue(variable, operand);
    }
}

void Staff::SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag, std::uint32_t payload) {
    set_value_counter.Bump();
    const object::ScriptValue value = object::ScriptValue::Make(tag, payload);
    switch (variable) {
        case var::kWalkSpeed:
            // The tag says how the payload is to be read, and an unknown tag sets the speed to
            // zero.
            switch (tag) {
                case object::kTagByte:
                    // Uses the low byte alone: 0x105 gives a speed of 5.
                    max_velocity = static_cast<float>(payload & 0xFFu);
                    return;
                case object::kTagInteger:
                    max_velocity = static_cast<float>(payload);
                    return;
                case object::kTagFloat:
                    max_velocity = PayloadFloat(payload);
                    return;
                default:
                    max_velocity = 0.0f;
                    return;
            }
        case var::kFoundDirecting:
            // Reads the payload as float bits whatever the tag, and a value above 0.9 counts as
            // set.
            found_directing = PayloadFloat(payload) > 0.9f ? 1 : 0;
            return;
        case var::kLastAction:
            last_action = static_cast<std::int32_t>(script_program::ScriptValueToInteger(value));
            return;
        case var::kDebugInfo:
            debug_info = static_cast<std::int32_t>(script_program::ScriptValueToInteger(value));
            return;
        default:
            // Passes on the original tag and payload, so Person can do its own conversion.
            Person::SetValue(variable, target, tag, payload);
            return;
    }
}

}  // namespace tdm::staff
