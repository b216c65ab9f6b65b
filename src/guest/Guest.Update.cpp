// The guest's object slots that join its object script and its own code:
// entering and leaving states, the per-tick update with its timers,
// receiving and sending messages, and playing an animation.
#include <bit>
#include <cstring>
#include <string>

#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestAnimationRecorder.h"
#include "guest/GuestCounters.h"
#include "guest/GuestServices.h"
#include "object/ScriptStrings.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "object/script/ObjectScript.h"

namespace tdm::guest {

namespace {

// Bumped on entry to each slot, so calls on a guest without a script are counted too.
foundation::Counter on_enter_state_counter(counters::kOnEnterState);
foundation::Counter on_exit_state_counter(counters::kOnExitState);
foundation::Counter receive_message_counter(counters::kReceiveMessage);
foundation::Counter send_message_counter(counters::kSendMessage);
foundation::Counter send_message_delayed_counter(counters::kSendMessageDelayed);
foundation::Counter update_counter(counters::kUpdate);
foundation::Counter play_animation_counter(counters::kPlayAnimation);

constexpr float kIdleLimit = 100.0f;
constexpr float kLitterMemory = 10.0f;
constexpr float kOffenceMemory = 20.0f;
// The top fraction bit of a 32-bit IEEE float, which marks a NaN as quiet.
constexpr std::uint32_t kQuietNanBit = 1u << 22;

// A signalling NaN made quiet; every other value unchanged.
float Quietened(float value) {
    // Done on the bits because a NaN cannot be told apart by ordinary comparison: 0x7F800001
    // becomes 0x7FC00001. Infinity has a zero fraction and passes through unchanged.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const bool nan = (bits & 0x7F800000u) == 0x7F800000u && (bits & 0x007FFFFFu) != 0;
    return nan ? std::bit_cast<float>(bits | kQuietNanBit) : value;
}

// Addressed from the guest to itself. PlayGuestAnimation passes flags 0 for the change it sends at
// once and 1 for the delayed one.
object::Message ChangeStateTo(const object::Base& guest, std::int32_t state, std::int32_t flags) {
    object::Message message;
    message.sender = guest.id;
    message.receiver = guest.id;
    message.type = object::kChangeState;
    message.flags = flags;
    message.data = state;
    return message;
}

}  // namespace

object::Message QuietenedMessage(const object::Message& message) {
    object::Message copy = message;
    copy.float_data = Quietened(copy.float_data);
    return copy;
}

AnimationRecorder& GetAnimationRecorder() {
    // Built on the first call and shared by all guests.
    static AnimationRecorder recorder;
    return recorder;
}

// The entry block is chosen by new_state, not by the state member, and the result is true with or
// without a script.
bool Guest::OnEnterState(std::uint32_t new_state) {
    on_enter_state_counter.Bump();
    if (const script_program::ObjectScript* script = Script(); script != nullptr) {
        script_program::ObjectScript::RunOnEntry(*script, *this, new_state);
    }
    return true;
}

// Runs the exit block of the state member, so it has to be called while that still holds the state
// being left.
bool Guest::OnExitState() {
    on_exit_state_counter.Bump();
    if (const script_program::ObjectScript* script = Script(); script != nullptr) {
        script_program::ObjectScript::RunOnExit(*script, *this, state);
    }
    return true;
}

// The script gets the first chance at a message, and Person handles it only if the script did not.
bool Guest::ReceiveMessage(const object::Message& message) {
    receive_message_counter.Bump();
    object::Message copy = QuietenedMessage(message);
    const object::Message* previous = current_message;
    // Points to a local copy, so it is valid during this call only. The earlier pointer is kept
    // because handling one message can lead to receiving another.
    current_message = &copy;
    // These three types do not count as activity, so they leave the idle clock that Update checks
    // running.
    if (message.type != codes::kBuildingClosed && message.type != codes::kOpinionTimer &&
        message.type != codes::kSpotOpinion) {
        last_update = GetGuestWorld().GameTime();
    }
    // Cleared before the script runs, so its new-day handler already sees the reset scores.
    if (message.type == codes::kNewDay) {
        best_spot_opinion = false;
        best_score = 0.0f;
        worst_score = 0.0f;
        worst_spot_opinion = false;
        best = -2;
        worst = -2;
    }
    const script_program::ObjectScript* script = Script();
    bool handled = script != nullptr && script_program::ObjectScript::RunOnReceipt(*script, *this, message);
    if (!handled) {
        handled = Person::ReceiveMessage(message);
    }
    // Must follow both handlers; otherwise current_message would point to a dead local once this
    // call returns.
    current_message = previous;
    return handled;
}

// The script does the sending, so without one the call does nothing beyond the count.
// SendMessageDelayed works the same way.
void Guest::SendMessage(object::Message message) {
    send_message_counter.Bump();
    if (const script_program::ObjectScript* script = Script(); script != nullptr) {
        script_program::ObjectScript::SendMessage(*script, *this, message);
    }
}

void Guest::SendMessageDelayed(object::Message message, float delay) {
    send_message_delayed_counter.Bump();
    if (const script_program::ObjectScript* script = Script(); script != nullptr) {
        script_program::ObjectScript::SendMessageDelayed(*script, *this, message, delay);
    }
}

// The guest's own timers run first, then Person::Update, then the script, which therefore sees
// this tick's timers and expired flags.
bool Guest::Update() {
    update_counter.Bump();
    GuestWorld& world = GetGuestWorld();
    const float now = world.GameTime();
    const float dt = world.DeltaTime();

    // A negative sunburn climbs back to 0 at a rate of 2 per day: with a day length of 400 and dt
    // of 1, -1 becomes -0.995. Values of 0 and above are untouched.
    if (!(state == states::kSunbathing && sunburn >= 0.0f) && sunburn < 0.0f) {
        const std::int32_t day_length = world.DayLengthSeconds();
        // Guards the division below.
        if (day_length > 0) {
            const double risen = sunburn + 2.0 * dt / day_length;
            sunburn = risen > 0.0 ? 0.0f : static_cast<float>(risen);
        }
    }

    if (moving) {
        last_update = now;
    } else if (now - last_update > kIdleLimit) {
        // A watched guest idle for too long drops its attached sprite and looks for a new desire.
        // In other states the idle clock just starts over.
        if (state == states::kIdleWatched) {
            if (attached != nullptr) {
                if (object::SpriteBankServices* bank = object::GetSpriteBankServices(); bank != nullptr) {
                    bank->ReleaseInstance(attached);
                }
                // Cleared so that a later tick does not release the same instance again.
                attached = nullptr;
            }
            PostToSelf(object::kChangeState, static_cast<std::int32_t>(states::kSearchDesire), 0.0f, false);
        } else {
            last_update = now;
        }
    }

    if (mood_icon_time > 0.0f) {
        // Stops at exactly 0, the value at which ShowThumbsOverlay accepts a new thumb.
        mood_icon_time = mood_icon_time - dt > 0.0f ? mood_icon_time - dt : 0.0f;
    }
    debug_break = false;

    Person::Update();

    (void)LeaveStayBeingDemolished();

    if (state == states::kWalkToDesire && drunk > 0.75f) {
        // Set below the 0.75 threshold so the next tick does not post the message again. The value
        // sent runs from 10 at r = 0 to 20 at r = 32767.
        drunk = 0.7f;
        const double r = foundation::GameRand();
        PostToSelf(codes::kSobered, 0, static_cast<float>(10.0 + 10.0 * r / 32767.0), true);
    }

    if (now - time_littered > kLitterMemory) {
        just_littered = false;
    }
    if (now - time_of_offence > kOffenceMemory) {
        offence_state = 0;
    }

    if (const script_program::ObjectScript* script = Script(); script != nullptr) {
        script_program::ObjectScript::RunOnUpdate(*script, *this, state);
    }
    return true;
}

float Guest::PlayAnimation(const char* name, const object::AnimationOptions& options) {
    return PlayGuestAnimation(name, options.reverse, static_cast<std::int32_t>(options.exit_state),
                              !options.not_looped, options.finish);
}

// Plays a named animation and returns its length. With keep false it also arranges the way out: a
// delayed message moves the guest to leave_state when the animation ends.
float Guest::PlayGuestAnimation(const char* name, bool loop, std::int32_t leave, bool keep, const char* return_name) {
    play_animation_counter.Bump();
    AnimationRecorder& recorder = GetAnimationRecorder();
    // While recording, the request is only noted in one of two lists, picked by the lowest bit of
    // list. Nothing is played, no guest field changes, and the caller gets a fixed length.
    if (recorder.on != 0) {
        recorder.lists[recorder.list & 1].push_back(
            {0, this, name != nullptr ? name : "", loop, leave, keep, return_name != nullptr});
        return kRecordedAnimationLength;
    }
    if (sprite == nullptr) {
        foundation::FatalInvariant(counters::kPlayAnimation, "the guest has no sprite");
    }
    // The full resolution for the played name; the return name resolves the
    // walk and stand names only.
    const auto resolve = [this](const char* requested, bool fidgets) -> std::string {
        const std::string_view text = requested != nullptr ? requested : "";
        // Takes the name from the message being handled, so outside ReceiveMessage it normally
        // resolves to an empty string.
        if (fidgets && text == "MessData") {
            const char* resolved = current_message != nullptr
                                       ? object::ResolveScriptText(static_cast<std::uint32_t>(current_message->data))
                                       : nullptr;
            return resolved != nullptr ? resolved : "";
        }
        if (text == "WalkAnimation") return walk_animation;
        if (text == "StandAnimation") return stand_animation;
        if (!fidgets) return std::string(text);
        if (text == "ReturnAnimation") return return_animation;
        for (const char* fidget : {"FidgetAnimation1", "FidgetAnimation2"}) {
            if (foundation::EqualsIgnoringAsciiCase(text, fidget)) {
                // With stand animation D_STAND_NORMAL, FidgetAnimation1 gives D_STAND_FIDGET1;
                // other stand names keep their full text before the suffix. Character 15 is the
                // digit at the end of the fidget name.
                const std::string stand =
                    foundation::EqualsIgnoringAsciiCase(stand_animation, "D_STAND_NORMAL") ? "D_STAND" : stand_animation;
                return stand + (fidget[15] == '1' ? "_FIDGET1" : "_FIDGET2");
            }
        }
        return std::string(text);
    };
    const std::string played = resolve(name, true);
    // A loop request wins over keep; mode 2 is left for animations that are neither.
    sprite->SetPlayMode(loop ? 1 : keep ? 0 : 2);
    if (!keep) {
        return_animation = return_name != nullptr ? resolve(return_name, false) : played;
        // A leave of -1 means going back to the present state. It is read before the message
        // below, whose handling may change state.
        leave_state = leave == -1 ? static_cast<std::int32_t>(state) : leave;
        if (return_animation != played && state != states::kOneOffAnimation) {
            SendMessage(ChangeStateTo(*this, static_cast<std::int32_t>(states::kOneOffAnimation), 0));
        }
    }
    const object::WorldPoint at = GetPosition();
    float length = sprite->PlayAnimation(played, GetGuestWorld().GameTime(), &at);
    // A zero length becomes 1, so the delayed change below does not fall due at once.
    if (length == 0.0f) {
        length = 1.0f;
    }
    current_animation = played;
    // Skipped when there is nothing to go back to: if leave is -1, no return name is given and the
    // state has not changed, both comparisons find equal values.
    if (!keep && (leave_state != static_cast<std::int32_t>(state) || return_animation != played)) {
        SendMessageDelayed(ChangeStateTo(*this, leave_state, 1), length);
    }
    return length;
}

}  // namespace tdm::guest
