/*
 * Empties, frees and compares compiled object-script programs. A program is a fixed array of state
 * records that own command lists through the program's allocator: Construct clears the records
 * without freeing, the compiler fills them, and Destruct hands the lists to FreeList, which
 * follows nested If and Switch blocks. The compiler uses the same release walk for a command it
 * could not finish. CompareObjectScripts walks two programs in parallel and reports the first
 * difference as a path with a reason.
 */
#include "object/script/ObjectScript.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "foundation/Counter.h"
#include "object/script/Compiler.h"

namespace tdm::script_program {

namespace {

foundation::Counter g_construct("objects.script-construct");
foundation::Counter g_destruct("objects.script-destruct-states");

// Blocks come zero-filled from the C heap and must go back through HeapRelease, its partner in
// HeapScriptAllocator.
void* HeapAllocate(std::size_t size) { return std::calloc(1, size); }
void HeapRelease(void* block) { std::free(block); }

// Leaves the operand unchanged, because the block that holds it is released right afterwards.
void FreeOperand(const ScriptAllocator& allocator, const ObjectScriptOperand& operand) {
    if (operand.payload != nullptr) {
        allocator.release(operand.payload);
    }
}

void FreeText(const ScriptAllocator& allocator, char* text) {
    if (text != nullptr) {
        allocator.release(text);
    }
}

// Releases what a payload owns, then the payload, then the command, since the pointers must be
// read before their block is gone. The loop handles siblings, so a long list adds no stack depth;
// only nested blocks recurse. A null list does nothing.
void FreeList(const ScriptAllocator& allocator, ObjectScriptCommand* command) {
    while (command != nullptr) {
        ObjectScriptCommand* next = command->next;
        void* payload = command->payload;
        // A command whose payload was not allocated is still released below. Otherwise kind
        // selects the cast, so it must match the payload's type.
        if (payload != nullptr) {
            switch (command->kind) {
                case kMessage: {
                    auto* message = static_cast<MessageCommand*>(payload);
                    for (const ObjectScriptOperand* operand : {&message->receiver, &message->data, &message->flags,
                                                               &message->float_data, &message->state,
                                                               &message->send_from}) {
                        FreeOperand(allocator, *operand);
                    }
                    break;
                }
                case kPlayAnimation: {
                    auto* animation = static_cast<PlayAnimationCommand*>(payload);
                    FreeText(allocator, animation->name);
                    FreeText(allocator, animation->finish);
                    break;
                }
                case kIf: {
                    auto* condition = static_cast<IfCommand*>(payload);
                    FreeList(allocator, condition->then_list);
                    FreeList(allocator, condition->else_list);
                    FreeOperand(allocator, condition->left);
                    FreeOperand(allocator, condition->right);
                    break;
                }
                case kSwitch: {
                    auto* choice = static_cast<SwitchCommand*>(payload);
                    FreeOperand(allocator, choice->value);
                    for (SwitchCase* entry = choice->cases; entry != nullptr;) {
                        // The link is saved first, since reading entry->next after the release
                        // would touch freed memory.
                        SwitchCase* following = entry->next;
                        FreeList(allocator, entry->commands);
                        FreeOperand(allocator, entry->value);
                        allocator.release(entry);
                        entry = following;
                    }
                    break;
                }
                case kAdd:
                case kMinus:
                case kDivide:
                case kMultiply:
                case kSet: {
                    auto* arithmetic = static_cast<ArithmeticCommand*>(payload);
                    FreeOperand(allocator, arithmetic->target);
                    FreeOperand(allocator, arithmetic->source);
                    break;
                }
                case kPlaySound:
                    FreeText(allocator, static_cast<PlaySoundCommand*>(payload)->name);
                    break;
                // Function and ChangeState payloads land here: they hold plain values, so
                // releasing the payload itself is enough. A new command kind that owns further
                // blocks needs its own case, or those blocks leak.
                default:
                    break;
            }
            allocator.release(payload);
        }
        allocator.release(command);
        command = next;
    }
}

// The walk of CompareObjectScripts: stops at the first difference.
class Comparison {
public:
    // Empty as long as no difference has been found; otherwise the path and reason of the first
    // one. Differs reads it to stop the walk.
    std::string result;

    bool Differs() const { return !result.empty(); }

    // Later calls change nothing, so a caller may go on comparing after a failure and the first
    // reason still stands.
    void Fail(const std::string& path, const std::string& message) {
        if (result.empty()) {
            result = path + ": " + message;
        }
    }

    // The message brings its own trailing space: "opcode " with 1 and 2 puts "opcode 1 vs 2"
    // behind the path.
    template <typename T>
    void FailValues(const std::string& path, const char* message, T a, T b) {
        Fail(path, std::string(message) + std::to_string(a) + " vs " + std::to_string(b));
    }

    // Null matches only null, so an absent text differs from an empty one.
    static bool SameText(const char* a, const char* b) {
        if (a == nullptr || b == nullptr) {
            return a == b;
        }
        return std::strcmp(a, b) == 0;
    }

    void Operand(const std::string& path, const ObjectScriptOperand& a, const ObjectScriptOperand& b) {
        if (a.kind != b.kind) {
            FailValues(path, "value kind ", a.kind, b.kind);
            return;
        }
        // Kinds outside the text and number groups are compared by kind alone.
        if (a.kind == kTextOperand) {
            if (!SameText(static_cast<const char*>(a.payload), static_cast<const char*>(b.payload))) {
                Fail(path, "text differs");
            }
        } else if (a.kind == kRandDwordOperand || a.kind == kRandomOperand || a.kind == kNumberOperand) {
            // The number is compared as four raw bytes, which serves both the int32_t and the
            // float payloads. By bits, 0.0 and -0.0 differ and identical NaNs match. The null test
            // below keeps a missing payload apart from a stored zero, since both leave bits of 0.
            std::uint32_t bits_a = 0;
            std::uint32_t bits_b = 0;
            if (a.payload != nullptr) {
                std::memcpy(&bits_a, a.payload, 4);
            }
            if (b.payload != nullptr) {
                std::memcpy(&bits_b, b.payload, 4);
            }
            if (bits_a != bits_b || (a.payload == nullptr) != (b.payload == nullptr)) {
                Fail(path, "number differs");
            }
        }
    }

    void List(const std::string& path, const ObjectScriptCommand* a, const ObjectScriptCommand* b) {
        // The step to the next pair runs before the Differs test; that works because the body
        // returns unless both commands exist. Lists of 2 and 3 equal commands fail at index 2.
        for (std::uint32_t index = 0; !Differs(); ++index, a = a->next, b = b->next) {
            if (a == nullptr && b == nullptr) {
                return;
            }
            const std::string at = path + "[" + std::to_string(index) + "]";
            if (a == nullptr || b == nullptr) {
                Fail(at, "list length differs");
                return;
            }
            Command(at, *a, *b);
        }
    }

    void Command(const std::string& path, const ObjectScriptCommand& a, const ObjectScriptCommand& b) {
        if (a.kind != b.kind) {
            FailValues(path, "opcode ", a.kind, b.kind);
            return;
        }
        // Two missing payloads count as equal, one missing is a difference. Either way the return
        // keeps the casts below from reading through null.
        if (a.payload == nullptr || b.payload == nullptr) {
            if (a.payload != b.payload) {
                Fail(path, "payload missing");
            }
            return;
        }
        switch (a.kind) {
            case kFunction: {
                const auto fa = *static_cast<const std::uint32_t*>(a.payload);
                const auto fb = *static_cast<const std::uint32_t*>(b.payload);
                if (fa != fb) {
                    FailValues(path, "function ", fa, fb);
                }
                return;
            }
            case kMessage: {
                const auto& ma = *static_cast<const MessageCommand*>(a.payload);
                const auto& mb = *static_cast<const MessageCommand*>(b.payload);
                if (ma.message != mb.message) {
                    FailValues(path, "message ", ma.message, mb.message);
                    return;
                }
                Operand(path + " receiver", ma.receiver, mb.receiver);
                Operand(path + " data", ma.data, mb.data);
                Operand(path + " flags", ma.flags, mb.flags);
                Operand(path + " FloatData", ma.float_data, mb.float_data);
                Operand(path + " State", ma.state, mb.state);
                Operand(path + " SendFrom", ma.send_from, mb.send_from);
                if (!Differs() && (std::memcmp(&ma.time, &mb.time, 4) != 0 ||
                                   std::memcmp(&ma.max_time, &mb.max_time, 4) != 0)) {
                    Fail(path, "Time/MaxTime differ");
                }
                return;
            }
            case kChangeState: {
                const auto& ca = *static_cast<const ChangeStateCommand*>(a.payload);
                const auto& cb = *static_cast<const ChangeStateCommand*>(b.payload);
                // The text shows the two state ids in both cases, so when they are the same number
                // it is the time that differs.
                if (ca.state != cb.state || std::memcmp(&ca.time, &cb.time, 4) != 0) {
                    FailValues(path, "ChangeState ", ca.state, cb.state);
                }
                return;
            }
            case kPlayAnimation: {
                const auto& pa = *static_cast<const PlayAnimationCommand*>(a.payload);
                const auto& pb = *static_cast<const PlayAnimationCommand*>(b.payload);
                if (!SameText(pa.name, pb.name) || !SameText(pa.finish, pb.finish)) {
                    Fail(path, "animation names differ");
                } else if (pa.end_message != pb.end_message || pa.exit_state != pb.exit_state ||
                           std::memcmp(&pa.max_time, &pb.max_time, 4) != 0 || pa.reverse != pb.reverse ||
                           pa.not_looped != pb.not_looped) {
                    Fail(path, "animation options differ");
                }
                return;
            }
            case kIf: {
                const auto& ia = *static_cast<const IfCommand*>(a.payload);
                const auto& ib = *static_cast<const IfCommand*>(b.payload);
                if (ia.op != ib.op) {
                    FailValues(path, "operator ", ia.op, ib.op);
                    return;
                }
                if (ia.else_flag != ib.else_flag) {
                    Fail(path, "else flag differs");
                    return;
                }
                // No return is needed between these calls: Fail keeps the first reason, and List
                // does nothing once Differs is true. The operands come first, so a changed
                // condition is reported ahead of changes in the branches.
                Operand(path + " left", ia.left, ib.left);
                Operand(path + " right", ia.right, ib.right);
                List(path + "/then", ia.then_list, ib.then_list);
                List(path + "/else", ia.else_list, ib.else_list);
                return;
            }
            case kSwitch: {
                const auto& sa = *static_cast<const SwitchCommand*>(a.payload);
                const auto& sb = *static_cast<const SwitchCommand*>(b.payload);
                Operand(path + " value", sa.value, sb.value);
                const SwitchCase* ca = sa.cases;
                const SwitchCase* cb = sb.cases;
                // Cases are matched by position, not looked up by value, so swapping two different
                // cases counts as a difference.
                for (std::uint32_t index = 0; !Differs(); ++index, ca = ca->next, cb = cb->next) {
                    if (ca == nullptr && cb == nullptr) {
                        return;
                    }
                    if (ca == nullptr || cb == nullptr) {
                        Fail(path, "case count differs");
                        return;
                    }
                    const std::string at = path + "/Case[" + std::to_string(index) + "]";
                    Operand(at, ca->value, cb->value);
                    List(at, ca->commands, cb->commands);
                }
                return;
            }
            case kAdd:
            case kMinus:
            case kDivide:
            case kMultiply:
            case kSet: {
                const auto& xa = *static_cast<const ArithmeticCommand*>(a.payload);
                const auto& xb = *static_cast<const ArithmeticCommand*>(b.payload);
                Operand(path + " target", xa.target, xb.target);
                Operand(path + " source", xa.source, xb.source);
                return;
            }
            case kPlaySound:
                if (!SameText(static_cast<const PlaySoundCommand*>(a.payload)->name,
                              static_cast<const PlaySoundCommand*>(b.payload)->name)) {
                    Fail(path, "sound name differs");
                }
                return;
            // An unlisted kind is a difference even when both sides have it, since the layout of
            // its payload is not known here.
            default:
                Fail(path, "unsupported opcode " + std::to_string(a.kind));
                return;
        }
    }
};

}  // namespace

void FreeScriptCommands(const ScriptAllocator& allocator, ObjectScriptCommand* list) { FreeList(allocator, list); }

ScriptAllocator HeapScriptAllocator() { return {HeapAllocate, HeapRelease}; }

// Overwrites the list pointers without releasing them, so a program that still owns commands must
// go through Destruct first. The whole array is cleared because Destruct later follows the
// pointers in every record, used or not. The allocator is left as it is.
void ObjectScript::Construct(ObjectScript& program) {
    g_construct.Bump();
    for (ObjectScriptState& record : program.states) {
        record.state = kEmptyMark;
        for (ObjectScriptHandler& handler : record.handlers) {
            handler = ObjectScriptHandler{};
        }
        record.handler_count = 0;
        record.on_entry = nullptr;
        record.on_exit = nullptr;
        record.on_update = nullptr;
    }
    program.state_count = 0;
}

void ObjectScript::Destruct(ObjectScript& program) {
    g_destruct.Bump();
    // A program that was never compiled may have no release function; the heap pair then takes its
    // place.
    const ScriptAllocator allocator = program.allocator.release != nullptr ? program.allocator : HeapScriptAllocator();
    // Walks the whole array instead of stopping at state_count: a compilation that failed in its
    // third state leaves the count at 2, while record 2 may already own commands. The same holds
    // for an unfinished handler.
    for (ObjectScriptState& record : program.states) {
        // The loop goes over addresses so that the pointers can be cleared as well; a second
        // Destruct then finds empty lists.
        for (ObjectScriptCommand** list : {&record.on_entry, &record.on_exit, &record.on_update}) {
            FreeList(allocator, *list);
            *list = nullptr;
        }
        for (ObjectScriptHandler& handler : record.handlers) {
            FreeList(allocator, handler.on_receipt);
            FreeList(allocator, handler.on_send);
            handler.on_receipt = nullptr;
            handler.on_send = nullptr;
        }
    }
}

// Returns an empty string when no difference is found. A nested one reads like "state 0 (id
// 7)/Message[1]/OnReceipt[3]/then[0] receiver: number differs", with the path growing as the walk
// descends. The allocators are not compared.
std::string CompareObjectScripts(const ObjectScript& a, const ObjectScript& b) {
    if (a.state_count != b.state_count) {
        return "state count " + std::to_string(a.state_count) + " vs " + std::to_string(b.state_count);
    }
    Comparison walk;
    // The kMaxStates bound keeps the index inside the array whatever the count says; the handler
    // loop has the same kind of guard.
    for (std::uint32_t index = 0; index < a.state_count && index < kMaxStates && !walk.Differs(); ++index) {
        const ObjectScriptState& sa = a.states[index];
        const ObjectScriptState& sb = b.states[index];
        const std::string record = "state " + std::to_string(index);
        if (sa.state != sb.state) {
            walk.FailValues(record, "id ", sa.state, sb.state);
            break;
        }
        const std::string path = record + " (id " + std::to_string(sa.state) + ")";
        // Checked before the handlers are visited, so the loop below can use one count for both
        // sides.
        if (sa.handler_count != sb.handler_count) {
            walk.FailValues(path, "handler count ", sa.handler_count, sb.handler_count);
            break;
        }
        walk.List(path + "/OnEntry", sa.on_entry, sb.on_entry);
        walk.List(path + "/OnExit", sa.on_exit, sb.on_exit);
        walk.List(path + "/OnUpdate", sa.on_update, sb.on_update);
        for (std::uint32_t h = 0; h < sa.handler_count && h < kMaxHandlers && !walk.Differs(); ++h) {
            const ObjectScriptHandler& ha = sa.handlers[h];
            const ObjectScriptHandler& hb = sb.handlers[h];
            const std::string at = path + "/Message[" + std::to_string(h) + "]";
            if (ha.message != hb.message) {
                walk.FailValues(at, "message ", ha.message, hb.message);
                break;
            }
            walk.List(at + "/OnReceipt", ha.on_receipt, hb.on_receipt);
            walk.List(at + "/OnSend", ha.on_send, hb.on_send);
        }
    }
    return walk.result;
}

}  // namespace tdm::script_program
