/*
 * Runs compiled object scripts against live objects. Once LoadVocabulary has filled the
 * process-wide vocabulary record, Load turns script text into a program, and the RunOn and Send
 * functions pick a state record and hand one of its command lists to ExecuteScriptCommands. That
 * walker calls one helper per command kind and calls itself for the branches of an if or switch.
 * Operands are read from the object as tagged 32-bit values, and the tag of the left or target
 * value mostly decides how a comparison or calculation is done. A program is only read while it
 * runs; effects go to the object, the message handler and the sound service.
 */
#include "object/script/Runtime.h"

#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "object/Base.h"
#include "object/MessageHandler.h"
#include "object/ScriptStrings.h"
#include "object/WorldServices.h"
#include "object/script/Compiler.h"
#include "object/script/ScriptFiles.h"
#include "object/script/ScriptServices.h"
#include "object/script/Vocabulary.h"

namespace tdm::script_program {

namespace {

using object::Base;
using object::Message;
using object::ScriptValue;

// Bumped as soon as the matching entry point is called, before any early return, so updates
// skipped by a pause are counted too. Load is the exception: it bumps only after the vocabulary
// check has passed.
foundation::Counter g_load("objects.script-load");
foundation::Counter g_run_on_entry("objects.script-run-on-entry");
foundation::Counter g_run_on_exit("objects.script-run-on-exit");
foundation::Counter g_run_on_update("objects.script-run-on-update");
foundation::Counter g_run_on_receipt("objects.script-run-on-receipt");
foundation::Counter g_send_message("objects.script-send-message");
foundation::Counter g_send_message_delayed("objects.script-send-message-delayed");

// Plain pointers put in place by the setters at the end and never deleted here. Null is a valid
// value for the sound service: sound commands then do nothing.
object::ScriptSoundServices* g_sound = nullptr;
object::WorldScriptLoader* g_world_script_loader = nullptr;

// The largest gap at which kEqual still takes two non-integer values as equal: 0.00001 as a float,
// widened to double.
constexpr double kSmallDifference = 9.999999747378752e-06;
// 1/32767 as a float, widened to double. It scales a draw of 0 to 32767 into the range from 0 to
// just under 1.
constexpr double kInverseRandMax = 3.0518509447574615e-05;

ScriptValue Read(Base& object, const ObjectScriptOperand& operand) {
    return object.GetValue(operand.kind, object::ScriptOperand{operand.payload});
}

// Reinterprets the bits and converts nothing: payload 0x3F800000 becomes 1.0f, not 1065353216.0f.
// Only meaningful when the payload really holds a float's bits, so callers check the tag first or
// accept the raw pattern on purpose.
float PayloadBitsAsFloat(ScriptValue value) { return std::bit_cast<float>(value.Payload()); }

// A payload as a text handle; a payload that names no text is the empty text.
std::string_view TextOfPayload(ScriptValue value) {
    const char* text = object::ScriptStrings::Resolve(value.Payload());
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// The receiver, data and flags view of a value: its integer view cut to 32 bits.
std::int32_t MessageField(ScriptValue value) {
    return static_cast<std::int32_t>(ScriptValueToInteger(value));
}

// The State and SendFrom view: a text passes its handle.
std::int32_t MessageIdField(ScriptValue value) {
    return value.Tag() == object::kTagText ? static_cast<std::int32_t>(value.Payload()) : MessageField(value);
}

// Differs from ScriptValueToFloat in the text case: the handle's bits travel unchanged inside the
// float, so a receiver can get the handle back by reading the bits again. A numeric conversion
// would round large handles.
float MessageFloatField(ScriptValue value) {
    switch (value.Tag()) {
        case object::kTagByte:
            return static_cast<float>(value.Payload() & 0xFFu);
        case object::kTagInteger:
            return static_cast<float>(value.Payload());
        case object::kTagFloat:
        case object::kTagText:
            return PayloadBitsAsFloat(value);
        default:
            return 0.0f;
    }
}

// NaN counts as no delay, so a message with a NaN time is sent at once instead of being queued
// with an unordered time.
bool IsDelay(float delay) { return delay != 0.0f && !std::isnan(delay); }

// Builds the message from the object's values at the moment the command runs; a delayed message
// therefore carries the old values even if the object changes before delivery.
void SendScriptMessage(const MessageCommand& command, Base& object) {
    Message message;
    message.type = static_cast<std::int32_t>(command.message);
    // Receiver, data and flags are read even when their operand is absent, so GetValue decides
    // what an absent one yields. The three optional fields below test for absence first, because
    // they have defaults of their own or keep the message's initial value.
    message.receiver = MessageField(Read(object, command.receiver));
    message.data = MessageField(Read(object, command.data));
    message.flags = MessageField(Read(object, command.flags));
    if (command.float_data.kind != kAbsentOperand) {
        message.float_data = MessageFloatField(Read(object, command.float_data));
    }
    message.extra = command.state.kind != kAbsentOperand ? MessageIdField(Read(object, command.state))
                                                         : static_cast<std::int32_t>(object.state);
    message.sender = command.send_from.kind != kAbsentOperand ? MessageIdField(Read(object, command.send_from))
                                                              : object.id;
    // max_time is tested first, since it turns time into one end of a random range. With time 1
    // and max_time 3, a draw of 16384 gives 1 + 2 * 0.5, about 2 seconds. With max_time 0, time
    // alone counts: 0 sends at once and 2 waits exactly 2.
    if (IsDelay(command.max_time)) {
        const int r = foundation::GameRand();
        const double time = command.time;
        const double delay = time + (static_cast<double>(command.max_time) - time) * (r * kInverseRandMax);
        object.SendMessageDelayed(message, static_cast<float>(delay));
    } else if (!IsDelay(command.time)) {
        object.SendMessage(message);
    } else {
        object.SendMessageDelayed(message, command.time);
    }
}

// Starts the animation and, if the command names an end message, queues that message to the object
// itself for when the returned duration has passed.
void PlayScriptAnimation(const PlayAnimationCommand& command, Base& object) {
    object::AnimationOptions options;
    options.reverse = command.reverse != 0;
    // A finish animation or a non-zero exit state forces a single play, whatever the command's own
    // not_looped says; that flag counts only in the last branch. Exit state 0 means none was given
    // unless a finish name comes with it.
    if (command.finish != nullptr) {
        options.finish = command.finish;
        options.exit_state = command.exit_state;
        options.not_looped = true;
    } else if (command.exit_state != 0) {
        options.exit_state = command.exit_state;
        options.not_looped = true;
    } else {
        options.exit_state = 0xFFFFFFFFu;
        options.not_looped = command.not_looped != 0;
    }
    const float duration = object.PlayAnimation(command.name, options);
    if (command.end_message != kNoEndMessage) {
        Message message;
        message.sender = object.id;
        message.receiver = object.id;
        message.type = static_cast<std::int32_t>(command.end_message);
        // Read after PlayAnimation, so it holds the state the object is in once the animation has
        // been started.
        message.extra = static_cast<std::int32_t>(object.state);
        object.SendMessageDelayed(message, duration);
    }
}

// Leaves object.state alone and asks for the change by a message from the object to itself.
// Nothing in the command walker stops on it, so the commands after this one in the list still run.
void ChangeScriptState(const ChangeStateCommand& command, Base& object) {
    Message message;
    message.sender = object.id;
    message.receiver = object.id;
    // This is the message type from the object namespace, not the command kind of the same name in
    // script_program; dropping the qualifier would pick the wrong constant.
    message.type = object::kChangeState;
    message.data = static_cast<std::int32_t>(command.state);
    if (IsDelay(command.time)) {
        object.SendMessageDelayed(message, command.time);
    } else {
        object.SendMessage(message);
    }
}

// Runs the first case that matches and stops, so there is no fall-through and a default case hides
// all cases listed after it. A non-null chosen stands in for the switch value and goes on the
// right side of the comparison.
void RunCases(const SwitchCase* entry, Base& object, const ObjectScriptOperand* chosen,
              const ObjectScriptOperand& switch_value) {
    for (; entry != nullptr; entry = entry->next) {
        const bool holds = chosen != nullptr ? EvalScriptCondition(object, entry->value, *chosen, kEqual)
                                             : EvalScriptCondition(object, switch_value, entry->value, kEqual);
        // The operand on the right selects the kind of comparison. In the ordinary form that is
        // the case value, so a text case compares as text and a default case holds at once.
        if (holds) {
            ExecuteScriptCommands(entry->commands, object);
            return;
        }
    }
}

// The two random kinds are read once, before the cases, so that all cases are tested against the
// same draw. Reading the operand anew for each case could match none or favour the early ones.
void RunSwitch(const SwitchCommand& command, Base& object) {
    if (command.value.kind == kRandomOperand) {
        const ScriptValue drawn = Read(object, command.value);
        // Only the low byte of the draw counts: 0 selects the false case, anything else the true
        // case.
        const ObjectScriptOperand chosen{(drawn.Payload() & 0xFFu) != 0 ? kTrueValue : kFalseValue, nullptr};
        RunCases(command.cases, object, &chosen, command.value);
    } else if (command.value.kind == kRandDwordOperand) {
        const ScriptValue drawn = Read(object, command.value);
        float number = drawn.Tag() == object::kTagFloat ? PayloadBitsAsFloat(drawn)
                                                        : static_cast<float>(drawn.Payload());
        // The operand points at the local number above, so it is valid only during the RunCases
        // call and must not be stored.
        const ObjectScriptOperand chosen{kNumberOperand, &number};
        RunCases(command.cases, object, &chosen, command.value);
    } else {
        RunCases(command.cases, object, nullptr, command.value);
    }
}

// Reads both operands before writing, so a command whose source is its own target works on the old
// value. kSet passes the source on with its own tag, and SetValue has to deal with a tag that
// differs from the target's.
void RunArithmetic(std::uint32_t kind, const ArithmeticCommand& command, Base& object) {
    const ScriptValue target = Read(object, command.target);
    const ScriptValue source = Read(object, command.source);
    const ScriptValue result =
        kind == kSet ? source : ApplyScriptArithmetic(kind, target, source);
    object.SetValue(command.target.kind, object::ScriptOperand{command.target.payload}, result.Tag(),
                    result.Payload());
}

void PlayScriptSound(const PlaySoundCommand& command, Base& object) {
    if (g_sound != nullptr) {
        g_sound->PlaySample3D(command.name, object.pos.x, object.pos.y, object.pos.z, 1u, -1);
    }
}

// Returns the first record with this state number, or null; a later record with the same number is
// not reached through here. The second loop bound keeps the index inside the fixed table whatever
// state_count says.
const ObjectScriptState* FirstState(const ObjectScript& program, std::uint32_t state) {
    for (std::uint32_t index = 0; index < program.state_count && index < kMaxStates; ++index) {
        if (program.states[index].state == state) {
            return &program.states[index];
        }
    }
    return nullptr;
}

// With no world services set, the world counts as running.
bool WorldPaused() {
    const object::WorldServices* world = object::GetWorldServices();
    return world != nullptr && world->Paused();
}

// Runs the on-send commands for this message in the object's current state, then posts it. The
// commands cannot hold the message back, and they run even when there is no message handler and
// the result is false. A null delay means post now; a pointer to 0 still goes through PostDelayed.
bool SendThroughScript(const ObjectScript& program, Base& object, const Message& message, const float* delay) {
    // Taken before any command runs, so that changes the on-send list makes to the caller's
    // message do not reach the one being posted.
    Message copy = message;
    if (const ObjectScriptState* record = FirstState(program, object.state)) {
        for (std::uint32_t index = 0; index < record->handler_count && index < kMaxHandlers; ++index) {
            const ObjectScriptHandler& handler = record->handlers[index];
            // A matching handler without on-send commands is passed over and the search goes on,
            // whereas RunOnReceipt stops at the first handler with the right message.
            if (handler.message == static_cast<std::uint32_t>(message.type) && handler.on_send != nullptr) {
                ExecuteScriptCommands(handler.on_send, object);
                break;
            }
        }
    }
    object::MessageHandler* handler = game::GameContext::Get().messages;
    if (handler == nullptr) {
        return false;
    }
    if (delay != nullptr) {
        return handler->PostDelayed(copy, *delay);
    }
    return handler->Post(copy);
}

}  // namespace

std::int64_t ScriptValueToInteger(ScriptValue value) {
    switch (value.Tag()) {
        case object::kTagByte:
            return value.Payload() & 0xFFu;
        case object::kTagInteger:
            return static_cast<std::int32_t>(value.Payload());
        case object::kTagFloat:
            return object::TruncateToInt64(PayloadBitsAsFloat(value));
        default:
            return 0;
    }
}

double ScriptValueToDouble(ScriptValue value) {
    switch (value.Tag()) {
        case object::kTagByte:
            return value.Payload() & 0xFFu;
        case object::kTagInteger:
            return static_cast<double>(value.Payload());
        case object::kTagFloat:
            return PayloadBitsAsFloat(value);
        default:
            return 0.0;
    }
}

float ScriptValueToFloat(ScriptValue value) {
    switch (value.Tag()) {
        case object::kTagByte:
            return static_cast<float>(value.Payload() & 0xFFu);
        case object::kTagInteger:
            return static_cast<float>(value.Payload());
        case object::kTagFloat:
            return PayloadBitsAsFloat(value);
        default:
            return 0.0f;
    }
}

ScriptValue ApplyScriptArithmetic(std::uint32_t kind, ScriptValue target, ScriptValue source) {
    if (target.Tag() == object::kTagInteger) {
        const std::uint32_t t = target.Payload();
        // Unsigned arithmetic wraps instead of overflowing: 3 - 5 gives 0xFFFFFFFE, which reads as
        // -2 when taken as signed.
        const std::uint32_t s = source.Tag() == object::kTagFloat
                                    ? static_cast<std::uint32_t>(object::TruncateToInt64(PayloadBitsAsFloat(source)))
                                    : source.Payload();
        std::uint32_t result = t;
        switch (kind) {
            case kAdd:
                result = t + s;
                break;
            case kMinus:
                result = t - s;
                break;
            case kMultiply:
                result = t * s;
                break;
            case kDivide:
                // Integer division by zero would crash, so the target keeps its value. The float
                // path below needs no such test, as floating-point division by zero yields an
                // infinity or NaN.
                result = s != 0 ? t / s : t;
                break;
            default:
                break;
        }
        return ScriptValue::Make(object::kTagInteger, result);
    }
    // A float target; any other target's payload is read as a float's bits.
    const double t = PayloadBitsAsFloat(target);
    const double s = source.Tag() == object::kTagFloat ? PayloadBitsAsFloat(source)
                                                       : static_cast<double>(source.Payload());
    double result = t;
    switch (kind) {
        case kAdd:
            result = s + t;
            break;
        case kMinus:
            result = t - s;
            break;
        case kDivide:
            result = t / s;
            break;
        case kMultiply:
            result = s * t;
            break;
        default:
            break;
    }
    return ScriptValue::Float(static_cast<float>(result));
}

// Decides by operand kind before it looks at values: default, then absent, then text on the right,
// and only then the operator table. The sides are not interchangeable, because the left tag picks
// the comparison: integer 5 equals float 5.9, which is cut to 5, but float 5.9 does not equal
// integer 5.
bool EvalScriptCondition(Base& object, const ObjectScriptOperand& left, const ObjectScriptOperand& right,
                         std::uint32_t op) {
    // Holds for every operator, kNotEqual included, and reads neither operand. Default cases of a
    // switch rely on this.
    if (left.kind == kDefaultValue || right.kind == kDefaultValue) {
        return true;
    }
    // With no right side this is a plain truth test and the operator is ignored. A float of 0.5 is
    // true here, while NaN, text and unknown tags are false.
    if (right.kind == kAbsentOperand) {
        const ScriptValue l = Read(object, left);
        switch (l.Tag()) {
            case object::kTagByte:
                return (l.Payload() & 0xFFu) != 0;
            case object::kTagInteger:
                return l.Payload() != 0;
            case object::kTagFloat: {
                const float f = PayloadBitsAsFloat(l);
                return f != 0.0f && !std::isnan(f);
            }
            default:
                return false;
        }
    }
    // A text literal can only be equal or unequal, ignoring ASCII case; ordering operators fail.
    // The left payload is looked up as a text handle whatever its tag says.
    if (right.kind == kTextOperand) {
        if (op != kEqual && op != kNotEqual) {
            return false;
        }
        const ScriptValue l = Read(object, left);
        const char* literal = static_cast<const char*>(right.payload);
        const bool same = foundation::EqualsIgnoringAsciiCase(TextOfPayload(l), literal != nullptr ? literal : "");
        return op == kEqual ? same : !same;
    }
    const ScriptValue l = Read(object, left);
    const ScriptValue r = Read(object, right);
    const double ld = ScriptValueToDouble(l);
    const double rd = ScriptValueToDouble(r);
    const double lf = ScriptValueToFloat(l);
    // With a NaN on either side kGreater holds and kLess fails. Where the left value is neither
    // integer nor text, kEqual and kGreaterOrEqual hold as well, and kLessOrEqual and kNotEqual
    // fail.
    const bool nan = std::isnan(lf) || std::isnan(rd);
    const auto r32 = static_cast<std::uint32_t>(ScriptValueToInteger(r));
    switch (op) {
        case kAnd:
            // Both sides are cut to integers first, so 0.5 counts as false here, unlike in the
            // truth test above. Both operands have already been read, so nothing is
            // short-circuited.
            return static_cast<std::uint32_t>(ScriptValueToInteger(l)) != 0 && r32 != 0;
        case kOr:
            return static_cast<std::uint32_t>(ScriptValueToInteger(l)) != 0 || r32 != 0;
        case kGreater:
            return nan || lf > rd;
        case kLess:
            return !nan && lf < rd;
        case kEqual:
            if (l.Tag() == object::kTagText) {
                return foundation::EqualsIgnoringAsciiCase(TextOfPayload(l), TextOfPayload(r));
            }
            if (l.Tag() == object::kTagInteger) {
                return l.Payload() == r32;
            }
            // Allows a small gap, while kNotEqual compares exactly, so the two are not opposites:
            // for 1.0 and 1.000005 both hold.
            return std::isnan(ld) || std::isnan(rd) || std::fabs(ld - rd) <= kSmallDifference;
        case kLessOrEqual:
            if (l.Tag() == object::kTagInteger) {
                // Integers compare as unsigned 32-bit numbers, here and in kGreaterOrEqual, so -1
                // ranks above 5.
                return r32 >= l.Payload();
            }
            return !nan && !(lf > rd);
        case kGreaterOrEqual:
            if (l.Tag() == object::kTagInteger) {
                return static_cast<std::uint32_t>(ScriptValueToInteger(l)) >= r32;
            }
            return nan || lf > rd || lf == rd;
        case kNotEqual:
            if (l.Tag() == object::kTagText) {
                return !foundation::EqualsIgnoringAsciiCase(TextOfPayload(l), TextOfPayload(r));
            }
            if (l.Tag() == object::kTagInteger) {
                return l.Payload() != r32;
            }
            return !std::isnan(ld) && !std::isnan(rd) && ld != rd;
        default:
            return false;
    }
}

// Runs the list in order to its end. The kind alone tells what type the payload is, so the code
// that builds a node must keep the two in step; a mismatch would read the wrong record. An empty
// list does nothing, which lets callers pass a missing branch or handler list unchecked.
void ExecuteScriptCommands(const ObjectScriptCommand* command, Base& object) {
    for (; command != nullptr; command = command->next) {
        const void* payload = command->payload;
        switch (command->kind) {
            case kFunction: {
                const std::uint32_t function = *static_cast<const std::uint32_t*>(payload);
                if (function != kDebugFunction) {
                    object.CallFunction(function);
                }
                break;
            }
            case kMessage:
                SendScriptMessage(*static_cast<const MessageCommand*>(payload), object);
                break;
            case kChangeState:
                ChangeScriptState(*static_cast<const ChangeStateCommand*>(payload), object);
                break;
            case kPlayAnimation:
                PlayScriptAnimation(*static_cast<const PlayAnimationCommand*>(payload), object);
                break;
            case kIf: {
                const auto& condition = *static_cast<const IfCommand*>(payload);
                ExecuteScriptCommands(
                    EvalScriptCondition(object, condition.left, condition.right, condition.op) ? condition.then_list
                                                                                               : condition.else_list,
                    object);
                break;
            }
            case kSwitch:
                RunSwitch(*static_cast<const SwitchCommand*>(payload), object);
                break;
            case kAdd:
            case kMinus:
            case kDivide:
            case kMultiply:
            case kSet:
                RunArithmetic(command->kind, *static_cast<const ArithmeticCommand*>(payload), object);
                break;
            case kPlaySound:
                PlayScriptSound(*static_cast<const PlaySoundCommand*>(payload), object);
                break;
            case kUnrecognized:
                foundation::FatalError("An object script ran an unrecognized command");
            default:
                break;
        }
    }
}

// Sets pack_root before reading, because both the path below and every later Load resolve against
// it. It stays set even when the vocabulary cannot be read.
bool ObjectScript::LoadVocabulary(const std::filesystem::path& game_directory) {
    object::ObjectScriptVocabularyState& record = object::ObjectScriptVocabularyRecord();
    record.pack_root = game_directory / foundation::ActivePackRoot();
    const std::filesystem::path path = foundation::ResolvePackPath(record.pack_root, "scripts/object_vocabulary.json");
    if (ReadVocabularyFile(path)) {
        const object::ObjectScriptVocabulary& vocabulary = record.vocabulary;
        foundation::LogPrint("object script: %u states, %u messages, %u functions, %u values loaded",
                             static_cast<unsigned>(vocabulary.states.size()),
                             static_cast<unsigned>(vocabulary.messages.size()),
                             static_cast<unsigned>(vocabulary.functions.size()),
                             static_cast<unsigned>(vocabulary.values.size()));
    } else {
        foundation::LogPrint(
            "object script: scripts/object_vocabulary.json not usable (%s) - the script parser cannot run",
            record.error.c_str());
    }
    return true;
}

bool ObjectScript::ReadVocabularyFile(const std::filesystem::path& path) {
    object::ObjectScriptVocabularyState& record = object::ObjectScriptVocabularyRecord();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // Clears what an earlier read may have left, so a missing file never leaves old words
        // behind an unusable mark.
        record.vocabulary = {};
        record.error = "file not found";
        record.usable = false;
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    record.usable = object::ReadObjectScriptVocabulary(text, record.vocabulary, record.error);
    return record.usable;
}

// Needs a successful vocabulary read first. A read failure and a parse error both end up at the
// fatal call at the bottom with their text in error; only a complete compile returns.
void ObjectScript::Load(ObjectScript& program, const char* reference) {
    const object::ObjectScriptVocabularyState& record = object::ObjectScriptVocabularyRecord();
    if (!record.usable) {
        foundation::FatalError("Cannot load scripts/object_vocabulary.json (%s).\r\nImport the game data again",
                               record.error.c_str());
    }
    g_load.Bump();
    const char* name = reference != nullptr ? reference : "";
    std::string body;
    std::string error;
    if (object::ReadScriptText(record.pack_root, name, object::kObjectScriptKind, body, error)) {
        // The length is taken before the extra '.' is added, so end counts the script's own
        // characters and body[end] is still a real character for the compiler to look at.
        const std::size_t end = body.size();
        body += '.';
        try {
            CompileObjectScript(program, body, end, record.vocabulary, HeapScriptAllocator());
            return;
        } catch (const ParseError& parse_error) {
            error = parse_error.what();
        }
    }
    foundation::FatalError("%s (%s)", error.c_str(), name);
}

// Uses the state passed in, not object.state, so the caller can name a state the object is not in
// at that moment. A state without a record does nothing.
void ObjectScript::RunOnEntry(const ObjectScript& program, Base& object, std::uint32_t state) {
    g_run_on_entry.Bump();
    if (const ObjectScriptState* record = FirstState(program, state)) {
        ExecuteScriptCommands(record->on_entry, object);
    }
}

void ObjectScript::RunOnExit(const ObjectScript& program, Base& object, std::uint32_t state) {
    g_run_on_exit.Bump();
    if (const ObjectScriptState* record = FirstState(program, state)) {
        ExecuteScriptCommands(record->on_exit, object);
    }
}

void ObjectScript::RunOnUpdate(const ObjectScript& program, Base& object, std::uint32_t state) {
    g_run_on_update.Bump();
    // Only updates stop during a pause; entry, exit and message lists still run.
    if (WorldPaused()) {
        return;
    }
    if (const ObjectScriptState* record = FirstState(program, state)) {
        ExecuteScriptCommands(record->on_update, object);
    }
}

// Searches all records of the object's current state, so a second record with the same number can
// supply a handler the first one lacks. The first handler for the message ends the search.
bool ObjectScript::RunOnReceipt(const ObjectScript& program, Base& object, const Message& message) {
    g_run_on_receipt.Bump();
    for (std::uint32_t index = 0; index < program.state_count && index < kMaxStates; ++index) {
        const ObjectScriptState& record = program.states[index];
        if (record.state != object.state) {
            continue;
        }
        for (std::uint32_t h = 0; h < record.handler_count && h < kMaxHandlers; ++h) {
            if (record.handlers[h].message == static_cast<std::uint32_t>(message.type)) {
                ExecuteScriptCommands(record.handlers[h].on_receipt, object);
                // True means a handler exists, even if its command list is empty.
                return true;
            }
        }
    }
    return false;
}

bool ObjectScript::SendMessage(const ObjectScript& program, Base& object, const Message& message) {
    g_send_message.Bump();
    return SendThroughScript(program, object, message, nullptr);
}

void ObjectScript::SendMessageDelayed(const ObjectScript& program, Base& object, const Message& message,
                                      float delay) {
    g_send_message_delayed.Bump();
    // The result of the post is dropped, so the caller does not learn of a message that could not
    // be queued.
    SendThroughScript(program, object, message, &delay);
}

}  // namespace tdm::script_program

namespace tdm::object {

ScriptSoundServices* GetScriptSoundServices() { return script_program::g_sound; }
void SetScriptSoundServices(ScriptSoundServices* services) { script_program::g_sound = services; }
WorldScriptLoader* GetWorldScriptLoader() { return script_program::g_world_script_loader; }
void SetWorldScriptLoader(WorldScriptLoader* loader) { script_program::g_world_script_loader = loader; }

}  // namespace tdm::object
