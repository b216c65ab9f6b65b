// The compiled form of an object script: a fixed table of states with their
// entry, exit and update command lists and message handlers, and linked lists
// of typed commands whose operands are value ids or small literal payloads.
//
// The script host owns the program record (allocated zero-filled); every
// command node, payload record, case record, text and operand payload is a
// separate block from the ScriptAllocator handed to the compiler, owned by
// the program until Destruct. A compiled program never changes while objects
// run it. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tdm::object {
struct Base;
struct Message;
}  // namespace tdm::object

namespace tdm::script_program {

inline constexpr std::uint32_t kMaxStates = 60;
inline constexpr std::uint32_t kMaxHandlers = 30;
// State number and message code of records not in use.
inline constexpr std::uint32_t kEmptyMark = 0x0FFFFFFFu;
// The end message of a PlayAnimation that names none.
inline constexpr std::uint32_t kNoEndMessage = 108;

// Operand kinds that are no ids of the value table.
inline constexpr std::uint32_t kTextOperand = 54;
inline constexpr std::uint32_t kRandDwordOperand = 227;
inline constexpr std::uint32_t kRandomOperand = 228;
inline constexpr std::uint32_t kNumberOperand = 232;
inline constexpr std::uint32_t kAbsentOperand = 272;
// Values the runtime itself gives meaning to.
inline constexpr std::uint32_t kTrueValue = 230;
inline constexpr std::uint32_t kFalseValue = 231;
inline constexpr std::uint32_t kDefaultValue = 235;
// The function that does nothing.
inline constexpr std::uint32_t kDebugFunction = 180;

enum CommandKind : std::uint32_t {
    kFunction = 0,
    kMessage = 1,
    kChangeState = 2,
    kPlayAnimation = 3,
    kIf = 4,
    kSwitch = 5,
    kAdd = 6,
    kMinus = 7,
    kDivide = 8,
    kMultiply = 9,
    kSet = 10,
    kPlaySound = 11,
    kUnrecognized = 26,  // never compiled; running one is fatal
};

enum IfOperator : std::uint32_t {
    kAnd = 0,
    kOr = 1,
    kGreater = 2,
    kLess = 3,
    kEqual = 4,
    kLessOrEqual = 5,
    kGreaterOrEqual = 6,
    kNotEqual = 7,
};

// Blocks for the program: allocate n bytes, free one block.
struct ScriptAllocator {
    void* (*allocate)(std::size_t size) = nullptr;
    void (*release)(void* block) = nullptr;
};
// An allocator over the process heap.
ScriptAllocator HeapScriptAllocator();

struct ObjectScriptOperand {
    std::uint32_t kind = kAbsentOperand;
    void* payload = nullptr;  // text (54), i32 (227, 228), f32 (232); null otherwise
};

struct ObjectScriptCommand {
    ObjectScriptCommand* next = nullptr;
    std::uint32_t kind = 0;
    void* payload = nullptr;
};

struct MessageCommand {
    std::uint32_t message = 0;
    ObjectScriptOperand receiver;
    ObjectScriptOperand data;
    ObjectScriptOperand flags;
    ObjectScriptOperand float_data;
    ObjectScriptOperand state;
    ObjectScriptOperand send_from;
    float time = 0.0f;
    float max_time = 0.0f;
};

struct ChangeStateCommand {
    std::uint32_t state = 0;
    float time = 0.0f;
};

struct PlayAnimationCommand {
    char* name = nullptr;
    char* finish = nullptr;
    std::uint32_t end_message = kNoEndMessage;
    std::uint32_t exit_state = 0;
    float max_time = 0.0f;
    std::uint8_t reverse = 0;
    std::uint8_t not_looped = 0;
};

struct IfCommand {
    ObjectScriptCommand* then_list = nullptr;
    ObjectScriptCommand* else_list = nullptr;
    ObjectScriptOperand left;
    ObjectScriptOperand right;
    std::uint32_t op = kAnd;
    bool else_flag = false;
};

struct SwitchCase {
    ObjectScriptOperand value;
    ObjectScriptCommand* commands = nullptr;
    SwitchCase* next = nullptr;
};

struct SwitchCommand {
    SwitchCase* cases = nullptr;
    ObjectScriptOperand value;
};

struct ArithmeticCommand {
    ObjectScriptOperand target;
    ObjectScriptOperand source;
};

struct PlaySoundCommand {
    char* name = nullptr;
};

struct ObjectScriptHandler {
    std::uint32_t message = kEmptyMark;
    ObjectScriptCommand* on_receipt = nullptr;
    ObjectScriptCommand* on_send = nullptr;
};

struct ObjectScriptState {
    std::uint32_t state = kEmptyMark;
    ObjectScriptHandler handlers[kMaxHandlers];
    std::uint32_t handler_count = 0;
    ObjectScriptCommand* on_entry = nullptr;
    ObjectScriptCommand* on_exit = nullptr;
    ObjectScriptCommand* on_update = nullptr;
};

struct ObjectScript {
    ObjectScriptState states[kMaxStates];
    std::uint32_t state_count = 0;
    ScriptAllocator allocator;  // the allocator the blocks came from

    // Empties every record (empty marks, no lists, counts 0).
    static void Construct(ObjectScript& program);
    // Frees every command list of all records with what they own.
    static void Destruct(ObjectScript& program);

    // Start-up step: records the pack root (game directory joined with the
    // active pack root), reads the vocabulary and logs the outcome; always
    // true, a failure is fatal only at the first script load.
    static bool LoadVocabulary(const std::filesystem::path& game_directory);
    // Reads the vocabulary document at `path` into the process-wide record.
    static bool ReadVocabularyFile(const std::filesystem::path& path);

    // Reads and compiles the converted script of `reference`; fatal on failure.
    static void Load(ObjectScript& program, const char* reference);
    static void RunOnEntry(const ObjectScript& program, object::Base& object, std::uint32_t state);
    static void RunOnExit(const ObjectScript& program, object::Base& object, std::uint32_t state);
    static void RunOnUpdate(const ObjectScript& program, object::Base& object, std::uint32_t state);
    static bool RunOnReceipt(const ObjectScript& program, object::Base& object, const object::Message& message);
    static bool SendMessage(const ObjectScript& program, object::Base& object, const object::Message& message);
    static void SendMessageDelayed(const ObjectScript& program, object::Base& object, const object::Message& message,
                                   float delay);
};

// The first difference between two programs as a path and a message; empty
// when they are equal.
std::string CompareObjectScripts(const ObjectScript& a, const ObjectScript& b);

}  // namespace tdm::script_program
