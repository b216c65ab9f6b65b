// The shark: its script hooks, variables and functions, its animations,
// the object factory of class 13 and the world's class-13 creator.
#include "building/Shark.h"
#include "building/SharkRecord.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "building/BuildingWorld_internal.h"
#include "building/StartupDrivers.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/GameRandom.h"
#include "object/GridGeometry.h"
#include "object/Manager.h"
#include "object/ScriptStrings.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "object/script/ObjectScript.h"
#include "object/script/WorldScriptHost.h"
#include "world/WorldCreation.h"

namespace tdm::building {

namespace {

// Connects a sea creature's script to the mover beneath it: each hook runs the script for the
// current state or message and leaves the rest to the mover. A typical turn starts when the script
// calls HuntOrPatrol, which either marks a victim and posts state changes, or has Patrol post the
// next swim point back to the shark itself. The script then reads the outcome through GetValue.
// The hooks share victim, action_state and current_message, the last of which is set only while
// ReceiveMessage runs. InstallSharkClass has to run before the world can create one through this
// set-up.
foundation::Counter construct_counter("objects.shark-construct");
foundation::Counter bounds_counter("objects.shark-bounds");
foundation::Counter init_param_counter("objects.shark-init-param");
foundation::Counter state_counter("objects.shark-state");
foundation::Counter enter_state_counter("objects.shark-enter-state");
foundation::Counter update_counter("objects.shark-update");
foundation::Counter receive_counter("objects.shark-receive");
foundation::Counter play_animation_counter("objects.shark-play-animation");
foundation::Counter call_function_counter("objects.shark-call-function");
foundation::Counter set_value_counter("objects.shark-set-value");
foundation::Counter get_value_counter("objects.shark-get-value");
foundation::Counter variable_text_counter("objects.shark-variable-text");
foundation::Counter draw_counter("objects.shark-draw");
// This counter and the next are not bumped here. The self-test drives find them by name and use
// the result without a null test, so both definitions must stay.
foundation::Counter spawn_counter(shark::kSpawnCounter);
foundation::Counter values_counter(shark::kValuesCounter);

constexpr std::uint8_t kSharkClass = 13;
// The states HasState accepts. 135 has to be among them, because HuntOrPatrol posts it to the
// shark itself.
constexpr std::uint32_t kSharkStates[] = {0, 1, 133, 134, 135, 136};
constexpr std::int32_t kLookAround = 84;
constexpr std::int32_t kSwimToSeaPoint = 11;
// Playback modes of a sprite instance.
constexpr std::int32_t kLoop = 0;
constexpr std::int32_t kOnceBackwards = 1;
constexpr std::int32_t kOnceForwards = 2;

std::unique_ptr<object::Base> MakeShark(const char* name) { return std::make_unique<Shark>(name); }

// The payload arrives untyped and the cast is unchecked, so whoever creates class 13 must pass a
// SharkCreation. A null payload leaves the object as its constructor made it.
void SetUp(world::World&, object::Base& object, const void* payload) {
    if (Shark* shark = AsShark(&object); shark != nullptr && payload != nullptr) {
        SetUpCreatedShark(*shark, *static_cast<const world::SharkCreation*>(payload));
    }
}

// A script value as an integer: a byte's low 8 bits, an integer as it is,
// a float truncated, a text (and anything else) 0.
std::int32_t IntegerOf(std::uint32_t tag, std::uint32_t payload) {
    switch (tag) {
    case object::kTagByte: return static_cast<std::int32_t>(payload & 0xFFu);
    case object::kTagInteger: return static_cast<std::int32_t>(payload);
    case object::kTagFloat: return object::TruncateFloatPayload(payload);
    default: return 0;
    }
}

std::int32_t Truncated(float value) { return static_cast<std::int32_t>(object::TruncateToInt64(value)); }

bool IsSwimmer(const object::Base& person) {
    return person.type == object::kGuestClass && person.state == shark::kSwimmingState;
}

}  // namespace

std::int64_t PatrolHalfSpan(std::int32_t low, std::int32_t high) {
    // Widening before the subtraction keeps corners far apart from overflowing. The division
    // truncates towards zero, so corners 1 apart give 0, just like equal ones.
    return (std::int64_t{high} - std::int64_t{low}) / 2;
}

// With low 10, high 30 and random 37 the half is 10 and the offset 7, giving 17, or 27 in the far
// half. With the corners swapped the half is -10, giving 23, or 13. An odd span loses its last
// unit: from 0 to 7 the half is 3, so the far half yields 3 to 5.
std::int64_t PatrolCoordinate(std::int32_t low, std::int32_t high, bool far_half, std::int32_t random) {
    const std::int64_t half = PatrolHalfSpan(low, high);
    const std::int64_t size = half < 0 ? -half : half;
    // Divides by the size of the half span, which is why callers test PatrolHalfSpan for 0 first.
    const std::int64_t offset = std::int64_t{random} % size;
    return std::int64_t{low} + (half < 0 ? -offset : offset) + (far_half ? half : 0);
}

Shark* AsShark(object::Base* object) {
    return object != nullptr && object->type == kSharkClass ? dynamic_cast<Shark*>(object) : nullptr;
}

Shark::Shark(object::BareTag tag) : Mover(tag) {}

Shark::Shark(const char* name) : Mover(name) {
    construct_counter.Bump();
    // Without a script host the script stays null, and every hook that would run it tests for
    // that.
    if (object::WorldScriptHost* host = game::GameContext::Get().worldScriptHost; host != nullptr) {
        script = host->FindObjectScript("SharkLogic");
    }
    max_velocity = 100.0f;
    max_force = 50.0f;
}

void Shark::SetBounds(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    bounds_counter.Bump();
    swim_rect = {x0, y0, x1, y1};
}

void Shark::InitParam(std::int32_t number) {
    init_param_counter.Bump();
    owner_number = number;
}

bool Shark::HasState(std::uint32_t value) {
    state_counter.Bump();
    return std::find(std::begin(kSharkStates), std::end(kSharkStates), value) != std::end(kSharkStates);
}

bool Shark::OnEnterState(std::uint32_t value) {
    enter_state_counter.Bump();
    if (script != nullptr) {
        script_program::ObjectScript::RunOnEntry(*script, *this, value);
    }
    return true;
}

// Runs the exit part for whatever the state member holds at the call, so that must still be the
// state being left. OnEnterState is handed its state as an argument instead.
bool Shark::OnExitState() {
    if (script != nullptr) {
        script_program::ObjectScript::RunOnExit(*script, *this, state);
    }
    return true;
}

bool Shark::Update() {
    update_counter.Bump();
    // Movement goes first, so the script's update part sees the position already reached in this
    // step. A false result from the mover ends the program.
    if (!Mover::Update()) {
        foundation::FatalError("Movement update of shark \"%s\" failed", name);
    }
    if (script != nullptr) {
        script_program::ObjectScript::RunOnUpdate(*script, *this, state);
    }
    return true;
}

bool Shark::ReceiveMessage(const object::Message& message) {
    receive_counter.Bump();
    // The handler and current_message both use this local copy, so they do not depend on the
    // caller's message staying unchanged while the script runs.
    const object::Message copy = message;
    // The earlier pointer is kept and put back at the end, so a message received inside another's
    // handler does not leave the outer handler reading the wrong sender or data.
    const object::Message* previous = std::exchange(current_message, &copy);
    bool handled = script != nullptr && script_program::ObjectScript::RunOnReceipt(*script, *this, copy);
    if (!handled) {
        handled = Mover::ReceiveMessage(copy);
    }
    current_message = previous;
    return handled;
}

// Writes only for the one name it knows; for other names the buffer is left untouched. The
// caller's buffer needs up to 12 units: a sign, ten digits and the terminator.
void Shark::GetVariableText(const char* variable, char16_t* out) {
    variable_text_counter.Bump();
    if (std::string_view(variable) != "SHARK_GUESTS_EATEN") {
        return;
    }
    const std::string digits = std::to_string(guests_eaten);
    std::copy(digits.begin(), digits.end(), out);
    out[digits.size()] = u'\0';
}

// Without a script the message is dropped, and so is a delayed one.
void Shark::SendMessage(object::Message message) {
    if (script != nullptr) {
        script_program::ObjectScript::SendMessage(*script, *this, message);
    }
}

void Shark::SendMessageDelayed(object::Message message, float delay) {
    if (script != nullptr) {
        script_program::ObjectScript::SendMessageDelayed(*script, *this, message, delay);
    }
}

// The name "MessData" is a placeholder: the real name is then looked up from the data of the
// message being handled. Outside a handler there is no such message, so nothing is played and 1 is
// returned.
float Shark::PlayAnimation(const char* animation, const object::AnimationOptions& options) {
    play_animation_counter.Bump();
    const char* played = animation;
    if (animation != nullptr && std::string_view(animation) == "MessData") {
        played = current_message != nullptr ? object::ResolveScriptText(static_cast<std::uint32_t>(current_message->data))
                                            : nullptr;
    }
    if (played == nullptr || sprite == nullptr) {
        return 1.0f;  // no name: the current animation stays
    }
    // Reverse wins over looping: a reversed animation plays once even when not_looped is false.
    sprite->SetPlayMode(options.reverse ? kOnceBackwards : (!options.not_looped ? kLoop : kOnceForwards));
    const float length = sprite->PlayAnimation(played, detail::GameTime(), &pos);
    // A length of 0 or not a number is reported as 1, so the caller gets a usable duration.
    return length == 0.0f || std::isnan(length) ? 1.0f : length;
}

// The victim is kept as an id and looked up again on each call, so no pointer to a guest is held
// between calls. Callers must handle null.
const object::Base* Shark::LiveVictim() const {
    const object::Manager* objects = game::GetObjectManager();
    return victim != -1 && objects != nullptr ? objects->FindById(victim) : nullptr;
}

object::ScriptValue Shark::GetValue(std::uint32_t variable, object::ScriptOperand operand) {
    get_value_counter.Bump();
    const object::Base* target = LiveVictim();
    switch (variable) {
    case shark::kSender: return object::ScriptValue::Integer(current_message != nullptr ? current_message->sender : 0);
    case shark::kMessData: return object::ScriptValue::Integer(current_message != nullptr ? current_message->data : 0);
    case shark::kMyDir:
        return object::ScriptValue::Integer(sprite != nullptr ? sprite->FacingDirection() : 0);
    case shark::kActionState: return object::ScriptValue::Integer(action_state);
    // Gives the stored id even when the lookup finds no such object; the position and direction
    // values then read 0.
    case shark::kMyVictim: return object::ScriptValue::Integer(victim);
    case shark::kVictimX: return object::ScriptValue::Integer(target != nullptr ? Truncated(target->pos.x) : 0);
    case shark::kVictimY: return object::ScriptValue::Integer(target != nullptr ? Truncated(target->pos.y) : 0);
    case shark::kVictimDir:
        return object::ScriptValue::Integer(
            target != nullptr && target->sprite != nullptr ? target->sprite->FacingDirection() : 0);
    case shark::kOwner: return object::ScriptValue::Integer(owner_number);
    default: return Mover::GetValue(variable, operand);
    }
}

// Direction and action state are handled here and the rest goes to the mover, so a script cannot
// set the victim through this class.
void Shark::SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag, std::uint32_t payload) {
    set_value_counter.Bump();
    if (variable == shark::kMyDir) {
        if (sprite != nullptr) {
            // Negative directions become 0 before the sprite sees them: a float of -2.7 truncates
            // to -2 and ends as 0.
            sprite->SetDirectionClamped(std::max(IntegerOf(tag, payload), 0));
        }
        return;
    }
    if (variable == shark::kActionState) {
        action_state = IntegerOf(tag, payload);
        return;
    }
    Mover::SetValue(variable, target, tag, payload);
}

void Shark::CallFunction(std::uint32_t function) {
    call_function_counter.Bump();
    switch (function) {
    case shark::kHuntOrPatrol: HuntOrPatrol(); break;
    case shark::kAlertGuests: AlertGuests(); break;
    // Unlike unknown variables, which fall through to the mover, an unknown function number is
    // fatal.
    default: foundation::FatalError("A script called a function sharks do not have");
    }
}

bool Shark::Draw() {
    draw_counter.Bump();
    // Calls Base directly, so any drawing the mover may define is bypassed.
    return Base::Draw();
}

void Shark::Send(std::int32_t receiver, std::int32_t type, std::int32_t flags, std::int32_t data) const {
    object::Message message;
    message.sender = id;
    message.receiver = receiver;
    message.type = type;
    message.flags = flags;
    message.data = data;
    detail::Post(message);
}

// One person is drawn from everybody in range and only then tested for swimming. If the draw hits
// someone ashore the shark patrols, even with swimmers nearby. A call made while a victim is set
// only clears it and patrols, so a new hunt needs a further call.
void Shark::HuntOrPatrol() {
    if (victim == -1) {
        const object::Manager* objects = game::GetObjectManager();
        const object::TileCoord tile = GetTile();
        const std::vector<object::Base*> people =
            objects != nullptr ? objects->GetPeopleNearTile(static_cast<std::int32_t>(tile.column),
                                                            static_cast<std::int32_t>(tile.row), sniff_range)
                               : std::vector<object::Base*>{};
        if (!people.empty()) {
            const object::Base* pick = people[static_cast<std::size_t>(foundation::GameRand()) % people.size()];
            if (IsSwimmer(*pick)) {
                victim = pick->id;
                // The victim and the shark each get a state change by message; neither state is
                // written directly here.
                Send(victim, object::kChangeState, 0, shark::kVictimState);
                Send(id, object::kChangeState, 0, shark::kHuntingState);
                return;
            }
        }
    } else {
        victim = -1;
    }
    Patrol();
}

// The next patrol point: the quadrant of action_state, a random point in
// it, and the swim there.
void Shark::Patrol() {
    const auto [x0, y0, x1, y1] = swim_rect;
    // A rectangle too thin to halve ends the step with no message and action_state unchanged. The
    // y test comes after the x draw, so a flat rectangle still uses up one random number.
    if (PatrolHalfSpan(x0, x1) == 0) {
        return;
    }
    // Action states 0 to 3 visit the quadrants in a ring: near x and near y, far x and near y, far
    // x and far y, near x and far y. Neighbouring steps therefore change one axis only.
    const std::int64_t x = PatrolCoordinate(x0, x1, action_state == 1 || action_state == 2, foundation::GameRand());
    if (PatrolHalfSpan(y0, y1) == 0) {
        return;
    }
    const std::int64_t y = PatrolCoordinate(y0, y1, action_state == 2 || action_state == 3, foundation::GameRand());
    // Also brings back larger values a script may have set: 7 patrols the near quadrant and then
    // becomes 0.
    action_state = (action_state + 1) % 4;
    // The point travels in the message's spare fields, x as flags and y as data.
    Send(id, kSwimToSeaPoint, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
}

void Shark::AlertGuests() {
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return;
    }
    const object::TileCoord tile = GetTile();
    for (const object::Base* person : objects->GetPeopleNearTile(static_cast<std::int32_t>(tile.column),
                                                                  static_cast<std::int32_t>(tile.row), alert_range)) {
        if (IsSwimmer(*person)) {
            Send(person->id, kLookAround, 0, 0);
        }
    }
}

void SetUpCreatedShark(Shark& shark, const world::SharkCreation& payload) {
    // An existing sprite is kept. Without a sprite bank it stays null, which the animation and
    // direction code here tolerates.
    if (object::SpriteBankServices* bank = object::GetSpriteBankServices(); bank != nullptr && shark.sprite == nullptr) {
        shark.sprite = bank->NewInstance("Shark");
    }
    shark.SetBounds(payload.bounds[0], payload.bounds[1], payload.bounds[2], payload.bounds[3]);
    shark.Teleport(payload.x, payload.y, payload.z);
    shark.InitParam(payload.owner);
}

void InstallSharkClass() {
    object::SetObjectFactory(kSharkClass, &MakeShark);
    // The registered creator is read, given its set-up and stored again, so its other fields keep
    // their values.
    world::ClassCreator creator = world::GetClassCreator(kSharkClass);
    creator.set_up = &SetUp;
    world::SetClassCreator(kSharkClass, creator);
    InstallSharkTestDrivers();
    InstallSharkRecordRow();
}

}  // namespace tdm::building
