// The working kinds' animations and messages: the plain animation of the
// mechanic and the builder, the one with a play mode of the cleaner and the
// security guard, the lifeguard's and the rep's with their return
// animations, and the messages every kind sends through its object script.
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "object/ScriptStrings.h"
#include "object/SpriteInstance.h"
#include "object/script/ObjectScript.h"
#include "staff/StaffKindFrame_internal.h"
#include "staff/StaffKinds.h"
#include "staff/StaffScript_internal.h"

namespace tdm::staff {

namespace {

using namespace script_detail;

// The play modes of a sprite instance.
constexpr std::int32_t kLoop = 0;
constexpr std::int32_t kOnceBackwards = 1;
constexpr std::int32_t kOnceForwards = 2;

// The lifeguard's and the rep's one-off states and the guests' one, which
// the lifeguard never leaves for its own.
constexpr std::int32_t kLifeguardOneOff = 85;
constexpr std::int32_t kRepOneOff = 10;
constexpr std::uint32_t kGuestOneOff = 21;

// The longest animation name the kinds keep.
constexpr std::size_t kKeptNameLength = 39;

// The cast is unchecked, so link0 must hold an ObjectScript or null. Both senders below test the
// result for null.
const script_program::ObjectScript* ScriptOf(const Staff& staff) {
    return static_cast<const script_program::ObjectScript*>(staff.link0);
}

// The two animation routines use flags 0 for a change into a one-off state and flags 1 for the
// delayed change that leaves it.
object::Message ChangeStateTo(std::int32_t id, std::int32_t state, std::int32_t flags) {
    object::Message message = ToSelf(id, object::kChangeState);
    message.flags = flags;
    message.data = state;
    return message;
}

// A name as the kinds keep it: at most 39 characters.
std::string Kept(std::string_view name) { return std::string(name.substr(0, kKeptNameLength)); }

// Clearing the whole field first wipes the tail of a longer earlier name and leaves a terminator
// behind the copied text. The fields are read back as C strings, so AnimationName must be longer
// than the 39 characters kept.
void Store(AnimationName& field, std::string_view name) {
    const std::string kept = Kept(name);
    field.fill('\0');
    std::memcpy(field.data(), kept.data(), kept.size());
}

// Backwards wins over looping: backwards with loop gives 1, loop alone gives 0 and neither gives
// 2.
std::int32_t PlayModeOf(bool backwards, bool loop) { return backwards ? kOnceBackwards : loop ? kLoop : kOnceForwards; }

// The lifeguard's and the rep's animation: the stand-in names, the return
// animation and the stored leave state; `lifeguard` picks the lifeguard's
// way of going to its one-off state.
template <typename Kind>
float PlayWithReturn(Kind& kind, const char* requested, bool backwards, std::int32_t leave, bool loop,
                     const char* return_name, bool lifeguard) {
    detail::StaffActionsCounter().Bump();
    // A std::string can't be built from a null pointer, so a missing name becomes empty text.
    std::string played = requested != nullptr ? requested : "";
    if (played == "MessData") {
        // The message's data is taken as the number of a script text. With no current message, or
        // a number that resolves to nothing, the name is empty.
        const char* text = kind.current_message != nullptr
                               ? object::ResolveScriptText(static_cast<std::uint32_t>(kind.current_message->data))
                               : nullptr;
        played = text != nullptr ? text : "";
    } else if (played == "ReturnAnimation") {
        // This copy has to be made before the one-off branch overwrites return_animation, or the
        // name kept by the previous one-off animation would be lost.
        played = kind.return_animation.data();
    }
    if (kind.sprite != nullptr) {
        kind.sprite->SetPlayMode(PlayModeOf(backwards, loop));
    }
    const auto state = static_cast<std::int32_t>(kind.state);
    if (!loop) {
        // Without a return name the played animation counts as its own return animation. A leave
        // of -1 means the present state, so in state 30 with no leave given leave_state becomes
        // 30.
        Store(kind.return_animation, return_name != nullptr ? std::string_view(return_name) : std::string_view(played));
        kind.leave_state = leave == -1 ? state : leave;
        // The stored name was cut to 39 characters, so the played one is cut the same way before
        // comparing; otherwise a 45-character name would differ from itself and look like a real
        // return.
        const bool returns = std::string_view(kind.return_animation.data()) != Kept(played);
        if (lifeguard) {
            // The lifeguard enters its one-off state only when another animation follows, and
            // stays out of it while in the guests' one-off state.
            if (returns && kind.state != kGuestOneOff) {
                kind.SendViaScript(ChangeStateTo(kind.id, kLifeguardOneOff, 0));
            }
        } else if (kind.leave_state != state || return_name != nullptr) {
            // The rep decides by other signs: a leave state unlike the present one, or a return
            // name given, even if that name equals the played one.
            Post(ChangeStateTo(kind.id, kRepOneOff, 0));
        }
    }
    float length = 0.0f;
    if (kind.sprite != nullptr) {
        const object::WorldPoint at = kind.GetPosition();
        length = kind.sprite->PlayAnimation(played, GameTime(), &at);
    }
    // A missing sprite leaves the length at 0, and NaN compares unequal to everything, so it needs
    // its own test. Both become 1, which gives the delayed state change below a usable delay.
    if (length == 0.0f || std::isnan(length)) {
        length = 1.0f;
    }
    Store(kind.current_animation, played);
    if (!loop) {
        // The change back waits for the animation's length, so it follows the one-off state
        // requested above. A looped animation has no end and gets no such message.
        PostDelayed(ChangeStateTo(kind.id, kind.leave_state, 1), length);
    }
    return length;
}

}  // namespace

// Unlike PlayWithReturn this keeps no names and no leave state. With play_mode false the sprite's
// present mode is left alone.
float Staff::PlayStaffAnimation(const char* name, bool backwards, std::int32_t leave, bool loop, bool play_mode) {
    detail::StaffActionsCounter().Bump();
    float length = 0.0f;
    if (sprite != nullptr) {
        if (play_mode) {
            sprite->SetPlayMode(PlayModeOf(backwards, loop));
        }
        const object::WorldPoint at = GetPosition();
        length = sprite->PlayAnimation(name != nullptr ? name : "", GameTime(), &at);
    }
    if (length == 0.0f || std::isnan(length)) {
        length = 1.0f;
    }
    // Here a leave of -1 means that no state change is sent, whereas PlayWithReturn reads it as
    // the present state.
    if (!loop && leave != -1) {
        PostDelayed(ChangeStateTo(id, leave, 1), length);
    }
    return length;
}

// Without a script the message is dropped silently; the counter still goes up.
void Staff::SendViaScript(const object::Message& message) {
    detail::StaffActionsCounter().Bump();
    if (const script_program::ObjectScript* script = ScriptOf(*this); script != nullptr) {
        script_program::ObjectScript::SendMessage(*script, *this, message);
    }
}

void Staff::SendDelayedViaScript(const object::Message& message, float delay) {
    detail::StaffActionsCounter().Bump();
    if (const script_program::ObjectScript* script = ScriptOf(*this); script != nullptr) {
        script_program::ObjectScript::SendMessageDelayed(*script, *this, message, delay);
    }
}

// The leave state of a script's options: -1 for none.
static std::int32_t LeaveOf(const object::AnimationOptions& options) {
    return static_cast<std::int32_t>(options.exit_state);
}

// The script's option is negative (not_looped) while the play routines take a positive loop flag,
// hence the inversion in each of these overrides.
float Builder::PlayAnimation(const char* name, const object::AnimationOptions& options) {
    return PlayStaffAnimation(name, options.reverse, LeaveOf(options), !options.not_looped, false);
}
float Mechanic::PlayAnimation(const char* name, const object::AnimationOptions& options) {
    return PlayStaffAnimation(name, options.reverse, LeaveOf(options), !options.not_looped, false);
}
float Cleaner::PlayAnimation(const char* name, const object::AnimationOptions& options) {
    return PlayStaffAnimation(name, options.reverse, LeaveOf(options), !options.not_looped, true);
}
float SecurityGuard::PlayAnimation(const char* name, const object::AnimationOptions& options) {
    return PlayStaffAnimation(name, options.reverse, LeaveOf(options), !options.not_looped, true);
}
// The options' finish text is the return animation's name. It may be null, in which case the
// played name takes its place.
float Lifeguard::PlayAnimation(const char* name, const object::AnimationOptions& options) {
    return PlayWithReturn(*this, name, options.reverse, LeaveOf(options), !options.not_looped, options.finish, true);
}
float Rep::PlayAnimation(const char* name, const object::AnimationOptions& options) {
    return PlayWithReturn(*this, name, options.reverse, LeaveOf(options), !options.not_looped, options.finish, false);
}

void Builder::SendMessage(object::Message message) { SendViaScript(message); }
void Builder::SendMessageDelayed(object::Message message, float delay) { SendDelayedViaScript(message, delay); }
void Cleaner::SendMessage(object::Message message) { SendViaScript(message); }
void Cleaner::SendMessageDelayed(object::Message message, float delay) { SendDelayedViaScript(message, delay); }
void Lifeguard::SendMessage(object::Message message) { SendViaScript(message); }
void Lifeguard::SendMessageDelayed(object::Message message, float delay) { SendDelayedViaScript(message, delay); }
void Mechanic::SendMessage(object::Message message) { SendViaScript(message); }
void Mechanic::SendMessageDelayed(object::Message message, float delay) { SendDelayedViaScript(message, delay); }
void Rep::SendMessage(object::Message message) { SendViaScript(message); }
void Rep::SendMessageDelayed(object::Message message, float delay) { SendDelayedViaScript(message, delay); }
void SecurityGuard::SendMessage(object::Message message) { SendViaScript(message); }
void SecurityGuard::SendMessageDelayed(object::Message message, float delay) {
    SendDelayedViaScript(message, delay);
}

}  // namespace tdm::staff
